#pragma once
// The download window's size line: the bytes of the page answers received
// since the pass began.

#include <cstdint>
#include <string>

namespace velmora::windowlogic {

// "受信：0.0KB", "受信：12.3KB"; from 10 MB on "受信：12.3MB". A kilobyte is
// 1024 bytes; the figure is cut, not rounded, so it never runs ahead.
std::string ReceivedText(std::uint64_t bytes);

}  // namespace velmora::windowlogic
