/*
 * Fills a shelf with copies of item templates along z and can then price, snap, replace or drop
 * them. The longer Generate picks and shuffles the templates, updates the price tag and quest
 * markers for a single-item shelf, and hands over to the shorter one, which places the copies
 * under content. The later operations work on content's children, so they need a filled shelf. The
 * snap methods share lmSnap and rHit_Snap: the mask must be set before CastDown, which leaves its
 * hit point for the caller.
 */
#include "game/track/ItemContainer.h"

#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Scene.h"
#include "game/contract/SceneNames.h"
#include "game/progression/QuestManager.h"
#include "game/run/Extensions.h"
#include "game/run/GameManager.h"
#include "game/track/DropItem.h"

namespace game {

namespace {
// An item without a DropItem counts as having no depth.
float Depth(const eng::GameObject& item) {
    const DropItem* d = item.GetComponent<DropItem>();
    return d ? d->sizeGizmo.z : 0.0f;
}
}  // namespace

// Needs a live GameManager. The shuffle comes before UpdatePrice because a single-item shelf uses
// only the first template, and the tag must show that one's price.
void ItemContainer::Generate(SortingType _sortType, StandType _standType, int priceMin, int priceMax,
                             const std::vector<std::string>& excludeNames) {
    sortType = _sortType;
    std::vector<eng::Handle<eng::GameObject>> list =
        GameManager::instance->GetItemsFromDB(_standType, priceMin, priceMax, excludeNames);
    Extensions::Shuffle(list);
    prefabs.clear();
    prefabs = std::move(list);
    if (sortType == SortingType::single) {
        UpdatePrice();
        const QuestManager* qm = QuestManager::instance;
        for (const auto& h : prefabs) {
            eng::GameObject* t = h.get();
            if (!t || t->childCount() != 2) continue;
            // The marker is switched on the template itself: every copy made from now on carries it.
            eng::GameObject& marker = t->child(1);
            // Switched off first and on again only for an item under collection while a locked
            // quest exists, so a marker left from an earlier shelf does not linger. This must
            // precede Generate, which copies the templates.
            marker.SetActive(false);
            if (qm && qm->GetLockedQuestCount() > 0 && qm->IsItemUnderCollect(t->name())) marker.SetActive(true);
        }
    }
    Generate();
}

// Reuses the stored template list, so calling it again refills the shelf without a new shuffle.
void ItemContainer::Generate() {
    Clear();
    eng::Vec3 p = transform().position();
    // Restarts the group order, so each refill begins at the first template.
    cycleIndex = 0;
    groupIndex = 0;
    // Written as a negated comparison so that a NaN length is refused too.
    if (!(sizeGizmo > 0.0f) || prefabs.empty() || !content) return;
    eng::GameObject& parent = content->gameObject();
    int last = 0;
    float used = 0.0f;
    float d = 0.0f;
    do {
        int i = 0;
        switch (sortType) {
            case SortingType::single: i = 0; break;
            case SortingType::random: i = GetIndexRandom(last); break;
            case SortingType::sequental: i = GetIndexSequental(last); break;
            case SortingType::group: i = GetIndexGroup(); break;
        }
        // Group order has run out of templates, so the rest of the shelf stays empty.
        if (i == -1) break;
        const eng::GameObject* entry = prefabs[static_cast<std::size_t>(i)].get();
        if (!entry) break;
        d = Depth(*entry);
        // p is the near edge of the free space, so a copy is centred half its depth further on.
        // Depths 0.4 and 0.6 with offset 0.1 put the centres 0.2 and 0.8 from the start.
        scene().Instantiate(*entry, p + eng::Vec3(0.0f, 0.0f, d / 2.0f), entry->transform().rotation(), &parent);
        used = used + d + offset;
        p = p + eng::Vec3(0.0f, 0.0f, d + offset);
        last = i;
    } while (used + d / 2.0f < sizeGizmo);
}

void ItemContainer::Clear() {
    eng::Transform* c = content.get();
    if (!c || c->childCount() == 0) return;
    std::vector<eng::GameObject*> children;
    children.reserve(c->childCount());
    for (std::size_t i = 0; i < c->childCount(); ++i) children.push_back(&c->GetChild(i).gameObject());
    // Pointers are gathered first because destroying a child shifts the indexes of the rest.
    // Removal is immediate, so later child counts and price sums do not include the old items.
    for (eng::GameObject* g : children) scene().DestroyImmediate(*g);
}

void ItemContainer::UpdatePrice() {
    if (prefabs.empty() || !prefabs.front()) return;
    const DropItem* item = prefabs.front()->GetComponent<DropItem>();
    // A template without a DropItem is shown with price 0.
    const int price = item ? item->price : 0;
    eng::Transform* tag = transPrice.get();
    if (!tag) return;
    tag->gameObject().SetActive(true);
    const PriceColorRange& band = GameManager::instance->GetPriceColorRange(price);
    if (eng::Transform* text = tag->Find(names::priceTag::kText))
        if (auto* mesh = text->gameObject().GetComponent<eng::TextMesh>()) {
            mesh->SetText(std::to_string(price));
            // The tag's own material copy, so no other tag changes colour.
            mesh->material()->SetColor("_Color", band.colorText);
        }
    if (eng::Transform* sprite = tag->Find(names::priceTag::kSprite))
        if (auto* back = sprite->gameObject().GetComponent<eng::SpriteRenderer>()) back->SetColor(band.colorBack);
}

// Each item moves to the point hit below it on the active layer; an item with nothing within 100
// units below keeps its place.
void ItemContainer::SnapDownItems() {
    lmSnap = scene().System<eng::PhysicsWorld>().layers().GetMask({names::layer::kActive});
    eng::Transform* c = content.get();
    if (!c) return;
    for (std::size_t i = 0; i < c->childCount(); ++i) {
        eng::Transform& item = c->GetChild(i);
        if (CastDown(item.position())) item.SetPosition(rHit_Snap);
    }
}

void ItemContainer::SnapDown() {
    lmSnap = scene().System<eng::PhysicsWorld>().layers().GetMask({names::layer::kDefault});
    if (CastDown(transform().position())) transform().SetPosition(rHit_Snap);
}

bool ItemContainer::CastDown(const eng::Vec3& from) {
    eng::RaycastHit hit;
    if (!scene().System<eng::PhysicsWorld>().Raycast(from, eng::Vec3(0.0f, -1.0f, 0.0f), 100.0f, lmSnap, hit))
        return false;
    // Written only on a hit, so callers must check the result before using the point.
    rHit_Snap = hit.point;
    return true;
}

// Swaps a run of neighbouring items for one randomly chosen quest item. The run's length is the
// quest item's depth divided by that of the first child: 0.75 over 0.25 replaces three.
void ItemContainer::GenerateQuestItem(bool _snap) {
    const QuestManager* qm = QuestManager::instance;
    if (!qm || !content) return;
    const std::vector<eng::Handle<eng::GameObject>> wanted = qm->GetRequireItems();
    if (wanted.empty()) return;
    const eng::GameObject* q =
        wanted[static_cast<std::size_t>(eng::Random::Global().Range(0, static_cast<int>(wanted.size())))].get();
    eng::Transform& c = *content;
    if (!q || c.childCount() == 0) return;
    const float first = Depth(c.GetChild(0).gameObject());
    // Round half to even (the default rounding mode): a ratio of exactly 0.5 takes no slot.
    const int n = static_cast<int>(std::nearbyint(Depth(*q) / first));
    if (n < 1) return;
    const int start = eng::Random::Global().Range(0, static_cast<int>(c.childCount()) - n);
    float sum = 0.0f;
    for (int k = start; k < start + n && static_cast<std::size_t>(k) < c.childCount(); ++k) {
        eng::Transform& child = c.GetChild(static_cast<std::size_t>(k));
        // Hidden and not destroyed, so the child indexes stay valid while the loop runs.
        child.gameObject().SetActive(false);
        sum += child.localPosition().z;
    }
    eng::GameObject& copy = scene().Instantiate(*q, &c.gameObject());
    // The mean z of the hidden items centres the copy in their gap: 0.25 and 0.75 give 0.5.
    copy.transform().SetLocalPosition({0.0f, 0.0f, sum / static_cast<float>(n)});
    // The cast uses whatever mask the last snap call left in lmSnap, since none is set here.
    if (_snap && CastDown(copy.transform().position())) copy.transform().SetPosition(rHit_Snap);
}

int ItemContainer::GetSumPrice() const {
    int sum = 0;
    if (const eng::Transform* c = content.get())
        for (std::size_t i = 0; i < c->childCount(); ++i)
            if (const DropItem* d = c->GetChild(i).gameObject().GetComponent<DropItem>()) sum += d->price;
    return sum;
}

void ItemContainer::DropAll() {
    eng::Transform* c = content.get();
    if (!c) return;
    // Handles are collected before any item is dropped and checked again in the second loop, so
    // one destroyed in between is skipped. The factor 4 strengthens only the push towards -x.
    std::vector<eng::Handle<DropItem>> items;
    for (std::size_t i = 0; i < c->childCount(); ++i)
        if (DropItem* d = c->GetChild(i).gameObject().GetComponent<DropItem>()) items.emplace_back(d);
    for (auto& h : items)
        if (h) h->Drop(4.0f);
}

// A lone template returns without using up a random draw. With several, the same one can come
// twice in a row.
int ItemContainer::GetIndexRandom(int /*indexLast*/) const {
    if (prefabs.size() == 1) return 0;
    return eng::Random::Global().Range(0, static_cast<int>(prefabs.size()));
}

// Steps on and wraps round. Generate passes 0 at first, so three templates are used in the order
// 1, 2, 0.
int ItemContainer::GetIndexSequental(int indexLast) const {
    return indexLast + 1 == static_cast<int>(prefabs.size()) ? 0 : indexLast + 1;
}

// Gives each template count times in a row, then -1 when the list is used up. With count 2 and
// three templates the results are 0, 0, 1, 1, 2, 2, -1.
int ItemContainer::GetIndexGroup() {
    cycleIndex = cycleIndex + 1;
    if (cycleIndex > count) {
        cycleIndex = 1;
        groupIndex = groupIndex + 1;
    }
    return groupIndex == static_cast<int>(prefabs.size()) ? -1 : groupIndex;
}

}  // namespace game
