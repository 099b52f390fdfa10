#pragma once
// The addresses of the pages outside the game that the menus open: the
// game's store page, the developer's page of games, the studio's video
// channel and its two social pages. They are settings, set by the content
// from its data file.

#include <string>

namespace salon {

struct OutsidePages {
    std::string store;
    std::string developer;
    std::string videoChannel;
    std::string socialPage;
    std::string secondSocialPage;
};

}  // namespace salon
