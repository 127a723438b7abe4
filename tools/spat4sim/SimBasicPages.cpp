/*
 * Builds the simulated site's plain pages: the top page with its login form, the service-stopped
 * page, the error page, the logged-out page and a bare 500 page. Every page except the 500 page is
 * a centered body under a blue banner, wrapped by SimHtml::Document with a title. Text passed in
 * by the caller goes through SimHtml::Escape. The login form's hidden fields and inputs appear in
 * the same order as the client's login POST body.
 */
#include "tools/spat4sim/SimBasicPages.h"

#include "tools/spat4sim/SimHtml.h"

namespace velmora::spat4sim {
namespace {

using L = SimHtml;

std::string Hidden(std::string_view name, std::string_view value) {
  return L::Line("<input type=\"hidden\" name=\"" + std::string(name) + "\" value=\"" + std::string(value) + "\">");
}

// A one-cell, 600-wide banner with the escaped text in bold white on blue.
std::string Banner(std::string_view text) {
  return L::Line("<table width=\"600\" border=\"0\" cellspacing=\"0\" cellpadding=\"4\">") +
         L::Line("<tr><td align=\"center\" bgcolor=\"#003399\"><font color=\"#FFFFFF\" size=\"+1\"><b>" +
                 L::Escape(text) + "</b></font></td></tr>") +
         L::Line("</table>");
}

}  // namespace

std::string SimBasicPages::Top(std::string_view hours) {
  std::string b = L::Line("<center>") + Banner("SPAT4 インターネット投票");
  b += L::Line("<p>加入者番号と利用者IDを入力して、ログインボタンを押してください。</p>");
  // The form posts to the site path, the same path the client posts its login to.
  b += L::Line("<form method=\"POST\" action=\"/keiba/pc\" name=\"LOGIN\">");
  b += Hidden("HANDLERR", "WP001S") + Hidden("LOGINR", "TRUE") + Hidden("BEFOREHANDLERR", "WP001") +
       Hidden("K_LOGIN_INFO", "null") + Hidden("LOGIN_KIND", "") + Hidden("NUM6FLG", "");
  b += L::Line("<table border=\"0\" cellspacing=\"2\" cellpadding=\"2\">");
  b += L::Line(
      "<tr><th align=\"right\">加入者番号</th>"
      "<td><input type=\"text\" name=\"MEMBERNUMR\" size=\"10\" maxlength=\"8\"></td></tr>");
  b += L::Line(
      "<tr><th align=\"right\">利用者ID</th>"
      "<td><input type=\"password\" name=\"MEMBERIDR\" size=\"10\" maxlength=\"8\"></td></tr>");
  b += L::Line("</table>");
  // As an image input, B1 is sent by a browser as click coordinates (B1.x, B1.y) along with its
  // name, and the client's login body imitates this.
  b += L::Line("<input type=\"image\" name=\"B1\" src=\"/keiba/img/login.gif\" alt=\"ログイン\">");
  b += L::Line("</form>");
  b += L::Line("<p><font size=\"-1\">サービス時間 " + L::Escape(hours) + "</font></p>");
  b += L::Line("</center>");
  return L::Document("SPAT4 インターネット投票", b);
}

std::string SimBasicPages::ServiceStopped(std::string_view hours) {
  // The client recognises this page by its text, so the banner and the title both carry
  // kServiceStopped.
  std::string b = L::Line("<center>") + Banner(kServiceStopped);
  b += L::Line("<p>ただいまの時間は、サービスを停止しております。</p>");
  b += L::Line("<p>サービス時間は " + L::Escape(hours) + " です。</p>");
  b += L::Line("</center>");
  return L::Document(kServiceStopped, b);
}

std::string SimBasicPages::Error(std::string_view message) {
  // The banner and title join kError with "SPAT4 ", and the client's error-page check looks for
  // that text.
  std::string title = "SPAT4 " + std::string(kError);
  std::string b = L::Line("<center>") + Banner(title);
  b += L::Line("<p><font color=\"#FF0000\">" + L::Escape(message) + "</font></p>");
  b += L::Line("<p><a href=\"/keiba/pc\">トップページへ</a></p>");
  b += L::Line("</center>");
  return L::Document(title, b);
}

std::string SimBasicPages::LoggedOut() {
  std::string b = L::Line("<center>") + Banner("SPAT4 インターネット投票");
  b += L::Line("<p>ログアウトしました。ご利用ありがとうございました。</p>");
  b += L::Line("<p><a href=\"/keiba/pc\">トップページへ</a></p>");
  b += L::Line("</center>");
  return L::Document("SPAT4 インターネット投票", b);
}

// Unlike the site's own pages, this one has neither SimHtml::Document nor the banner.
std::string SimBasicPages::InternalServerError() {
  return L::Line("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">") +
         L::Line("<html><head><title>500 Internal Server Error</title></head><body>") +
         L::Line("<h1>Internal Server Error</h1>") +
         L::Line("<p>The server encountered an internal error and was unable to complete your request.</p>") +
         L::Line("</body></html>");
}

}  // namespace velmora::spat4sim
