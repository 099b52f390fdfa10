#include "src/common/AdService.h"

namespace salon {

namespace {

struct Registration {
    engine::Ref<engine::Component> owner;
    AdService* service = nullptr;
};

Registration& Registered() {
    static Registration r;
    return r;
}

}  // namespace

AdService* AdService::Current() {
    Registration& r = Registered();
    // The owner's handle goes null when its object is destroyed, so a service
    // left behind by an unloaded scene is never called.
    return r.owner ? r.service : nullptr;
}

void AdService::Register(engine::Component& owner, AdService& service) {
    Registration& r = Registered();
    r.owner = engine::Ref<engine::Component>(&owner);
    r.service = &service;
}

void AdService::Unregister(const AdService& service) {
    Registration& r = Registered();
    if (r.service != &service) return;
    r.owner = nullptr;
    r.service = nullptr;
}

}  // namespace salon
