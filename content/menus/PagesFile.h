#pragma once
// The addresses of the outside pages, read from content/menus/pages.txt (the
// game ships it as pages.txt beside its level file):
//
//   # comment
//   store              = https://...
//   developer          = https://...
//   video_channel      = https://...
//   social_page        = https://...
//   second_social_page = https://...
//
// Every key once, each address a plain http:// or https:// one that the
// platform will open. Anything else is an error naming the file, the line
// and what was wrong.

#include <string>
#include <string_view>

#include "src/frontend/OutsidePages.h"

namespace salon::content {

bool ParsePages(std::string_view text, std::string_view fileName, OutsidePages& out, std::string& error);
bool LoadPages(const std::string& path, OutsidePages& out, std::string& error);
// The file the game ships.
std::string DefaultPagesFile();

}  // namespace salon::content
