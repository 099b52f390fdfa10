#pragma once
// The ad unit identifiers of an advertising network, one list per kind of
// advert. The house service needs none, so nothing fills them; the loader
// keeps the place where a network's identifiers would be fetched.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace salon {

struct AdsUnitModel {
    std::vector<std::string> _inter, _rewarded, _banner, _rectBanner, _appOpen, _rewardInter;
};

class AdsUnitLoader : public engine::Component {
public:
    AdsUnitModel _model;
    std::string AdsIdsData;

    // Asked 5 s after start; the house service has no identifiers to fetch.
    void ReteriveAdIds() {}

    void Start() override;
};

}  // namespace salon
