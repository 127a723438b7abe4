/*
 * Counts the nested entries of this program's writing actions: the first Enter takes the
 * FolderLock under a holder name made of the program and the action, later entries only raise the
 * depth, and each Entry's destructor calls Leave, which releases the lock when the depth is back
 * to zero.
 */
#include "program/FolderWriter.h"

#include <utility>

namespace velmora {

FolderWriter::Entry::Entry(Entry&& other) noexcept
    : writer_(std::exchange(other.writer_, nullptr)), refusal_(std::move(other.refusal_)) {}

FolderWriter::Entry::~Entry() {
  if (writer_ != nullptr) writer_->Leave();
}

FolderWriter::FolderWriter(ProgramFolder folder, std::string program)
    : folder_(std::move(folder)), program_(std::move(program)) {}

FolderWriter::Entry FolderWriter::Enter(std::string_view action, std::chrono::milliseconds wait) {
  Entry entry;
  if (depth_ == 0) {
    const std::string holder = program_ + " " + std::string(action);
    if (!lock_.Acquire(folder_, holder, wait, entry.refusal_)) return entry;
    current_ = action;
  }
  ++depth_;
  entry.writer_ = this;
  return entry;
}

FolderWriter::Entry FolderWriter::EnterAlone(std::string_view action, std::chrono::milliseconds wait) {
  if (depth_ == 0) return Enter(action, wait);
  Entry entry;
  entry.refusal_ = "このプログラムの「" + current_ + "」が書き込み中です。その処理が終わってから行います";
  return entry;
}

void FolderWriter::Leave() {
  if (depth_ > 0 && --depth_ == 0) {
    lock_.Release();
    current_.clear();
  }
}

}  // namespace velmora
