#include "engine/ui/Dropdown.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"

namespace engine {
namespace {

// The sorting slots of an open list and of the catcher of outside clicks,
// above every authored canvas.
constexpr int kListSorting = 30000;
constexpr int kBlockerSorting = 29999;

class DropdownItem : public Selectable {
public:
    Ref<Dropdown> owner;
    int index = 0;
    void OnPointerClick(const PointerEvent&) override {
        if (Dropdown* d = owner.get()) d->OnItemChosen(index);
    }
};

class DropdownBlocker : public Selectable {
public:
    Ref<Dropdown> owner;
    void OnPointerClick(const PointerEvent&) override {
        if (Dropdown* d = owner.get()) d->Hide();
    }
};

}  // namespace

void Dropdown::SetValue(int index) {
    int old = value_;
    SetValueWithoutNotify(index);
    if (value_ != old) onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int index) {
    int n = static_cast<int>(options.size());
    value_ = n == 0 ? 0 : std::clamp(index, 0, n - 1);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.get();
    if (!caption) return;
    caption->text =
        (value_ >= 0 && value_ < static_cast<int>(options.size())) ? options[static_cast<size_t>(value_)] : "";
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

bool Dropdown::isExpanded() const { return static_cast<bool>(list_); }

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (isExpanded()) Hide();
    else Show();
}

void Dropdown::Show() {
    if (isExpanded() || options.empty()) return;
    Engine& e = gameObject().engine();

    // A full-screen catcher under the list closes it on a click elsewhere.
    Canvas* blockCanvas = CreateCanvas(e, "Blocker", kBlockerSorting);
    GameObject* blocker = &blockCanvas->gameObject();
    Image* catcher = blocker->AddComponent<Image>();
    catcher->color = Color::clear();
    blocker->AddComponent<DropdownBlocker>()->owner = this;
    blocker_ = blocker;

    const float h = itemHeight > 0 ? itemHeight : 30;
    const int n = static_cast<int>(options.size());
    GameObject* list = CreateUIObject(e, "Dropdown List", &transform(), {0, h * static_cast<float>(n)});
    auto* rt = list->GetComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};
    rt->pivot = {0.5f, 1};
    // The list hangs below the caption, or stands above it when the screen
    // has no room for it below and has room above.
    if (const auto* own = gameObject().GetComponent<RectTransform>()) {
        const Rect r = own->screenRect();
        const float height = own->rect().height;
        const float need = height > 0 ? h * static_cast<float>(n) * r.height / height : 0;
        if (r.y - need < 0 && r.y + r.height + need <= static_cast<float>(Screen::height())) {
            rt->anchorMin = {0, 1};
            rt->anchorMax = {1, 1};
            rt->pivot = {0.5f, 0};
        }
    }
    Canvas* own = list->AddComponent<Canvas>();
    own->overrideSorting = true;
    own->sortingOrder = kListSorting;
    list->AddComponent<Image>()->color = listColor;
    list_ = list;

    int size = itemFontSize > 0 ? itemFontSize : (captionText ? captionText->fontSize : 14);
    for (int i = 0; i < n; ++i) {
        GameObject* item = CreateUIObject(e, "Item " + std::to_string(i), &list->transform(), {0, h});
        auto* irt = item->GetComponent<RectTransform>();
        irt->anchorMin = {0, 1};
        irt->anchorMax = {1, 1};
        irt->pivot = {0.5f, 1};
        irt->anchoredPosition = {0, -h * static_cast<float>(i)};
        Image* bg = item->AddComponent<Image>();
        bg->color = i == value_ ? selectedItemColor : listColor;
        auto* sel = item->AddComponent<DropdownItem>();
        sel->owner = this;
        sel->index = i;
        Text* label = CreateText(e, "Label", &item->transform(), options[static_cast<size_t>(i)], {0, 0}, size);
        auto* lrt = label->gameObject().GetComponent<RectTransform>();
        lrt->Stretch();
        lrt->sizeDelta = {-10, 0};
        label->color = itemTextColor;
        label->alignment = TextAnchor::MiddleLeft;
        label->raycastTarget = false;
    }
}

void Dropdown::Hide() {
    // Hidden at once; the objects go at the end of the frame.
    for (Ref<GameObject>* r : {&list_, &blocker_}) {
        if (GameObject* o = r->get()) {
            o->SetActive(false);
            o->engine().Destroy(o);
        }
        *r = nullptr;
    }
}

void Dropdown::OnItemChosen(int index) {
    Hide();
    SetValue(index);
}

void Dropdown::OnEnable() { RefreshShownValue(); }

// While the hierarchy is being switched off or torn down, only queue the
// list's objects for destruction; hiding them now would change the tree
// under the engine's walk.
void Dropdown::OnDisable() {
    Selectable::OnDisable();
    DropList();
}

void Dropdown::OnDestroy() { DropList(); }

void Dropdown::DropList() {
    for (Ref<GameObject>* r : {&list_, &blocker_}) {
        if (GameObject* o = r->get()) o->engine().Destroy(o);
        *r = nullptr;
    }
}

}  // namespace engine
