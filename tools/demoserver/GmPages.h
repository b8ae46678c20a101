#pragma once
// The pages the GM's windows open inside the game (the help window, 31): the four game pages of the
// miscellaneous page ("/mobile/flashgame/game/<name>.swf" on the GMGameHost) and the help board
// ("/customboard/faq_list.asp" on the GMHelpSite), served in plain HTTP on 127.0.0.1, each a small
// page a person can play or read.
#include <string>

namespace demo {

// The page of a request's path (the target without its query): 200 and the page, or 404 and a line.
int GmPage(const std::string& path, std::string& body);

}  // namespace demo
