/*
 * Runs a house through its states: hanging on the crane, falling, landed and settled. While it
 * hangs, OnFrame keeps it at the hook; 开始重力 hands it over to physics. OnContactBegin and
 * OnContactEnd then keep HousePiles in step with the houses it touches, and the first contact
 * reports the landing to HouseController, GameEffects and the body. OnFrame turns the piles into
 * linear drag, asks 堆叠确认 for an early perfect verdict and calls 站稳 after unbroken contact. The
 * first pile in the list is the one that decides the verdict.
 */
#include "game/House.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioFile.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/Crane.h"
#include "game/Floor.h"
#include "game/GameEffects.h"
#include "game/GameSystem.h"
#include "game/GlobalSystem.h"
#include "game/HouseController.h"
#include "util/Calc.h"
#include "util/ComponentExtensions.h"
#include "util/FloatExtensions.h"
#include "util/VectorExtensions.h"

using namespace hs;
using namespace hs::util;
using namespace hs::audio;

namespace hs::game {

// The class needs its game:: prefix here, since inside House the plain name means this method.
game::HouseController* House::HouseController() const { return game::HouseController::Instance; }

void House::HousePile::计算(game::House* house) { 计算(house, house->HalfWidth()); }

// `house` is the owner of the record and this->House the one it touches. With a half width of 2, a
// distance of 0.18 gives 偏离系数 0.09 and is perfect, while 0.3 gives 0.15 and is not.
void House::HousePile::计算(game::House* house, float halfWidth) {
    重心宽度 = halfWidth;
    摩擦力系数 = house->OffsetAgainst(House.get(), halfWidth, 偏离系数);
    完美堆叠 = 偏离系数 < 0.1f;
}

float House::重心偏移算法(House* house, float& 重心宽度, float& 偏离系数) {
    重心宽度 = HalfWidth();
    return OffsetAgainst(house, 重心宽度, 偏离系数);
}

// Without a collider this is 0, which OffsetAgainst treats as fully off-centre.
float House::HalfWidth() const {
    const float width = Collider ? Collider->bounds().size().x : 0.0f;
    return FloatExtensions::Round(width * 0.5f, 2);
}

// Only the horizontal distance counts. With a half width of 2, a distance of 0.5 returns 0.75; a
// distance of 3 sets 偏离系数 to 1.5 and returns 0.
float House::OffsetAgainst(House* house, float halfWidth, float& 偏离系数) {
    const float dx = std::fabs(house->transform()->position().x - transform()->position().x);
    // A zero width (a degenerate collider) counts as fully off-centre rather than dividing by 0.
    偏离系数 = halfWidth > 0 ? FloatExtensions::Round(dx / halfWidth, 2) : 1.0f;
    return std::max(1.0f - 偏离系数, 0.0f);
}

// Moves to the hook at once, so the house does not wait at its spawn position for the first
// OnFrame.
void House::OnStart() {
    if (!Image) Image = hs::Ref(Get<hs::Image>());
    if (Image) Image->sprite = Calc::RanList(sprites);
    挂在吊钩上();
    if (文本) GlobalSystem::正式环境隐藏(文本->sceneObject());
}

// The tilt is the crane's angle relative to its centre, so the house hangs upright when the two
// are equal.
void House::挂在吊钩上() {
    Crane* crane = Crane::Instance;
    if (!crane) return;
    transform()->set_position(crane->悬吊点());
    transform()->set_rotation(Quaternion::FromEuler(0, 0, crane->当前角度 - crane->中心角度));
}

void House::OnFrame() {
    if (被吊起) {
        挂在吊钩上();
    } else {
        if (已落地 && PilesMayHaveChanged()) {
            // The sum is rebuilt from zero, so a house that has lost its last pile gets a drag of
            // 0 again.
            摩擦力 = 0;
            // The house's own width is the same against every house it touches: measured once.
            const float halfWidth = HousePiles.empty() ? 0.0f : HalfWidth();
            for (HousePile& pile : HousePiles) {
                pile.计算(this, halfWidth);
                摩擦力 += pile.摩擦力系数;
            }
            if (Body) {
                // Two piles with coefficients 0.9 and 0.4 give a drag of 1.3 * 3 = 3.9.
                Body->set_linearDrag(FloatExtensions::Round(摩擦力 * 3, 2));
                if (文本) {
                    // The label is written again only when the drag it shows has changed.
                    const float drag = Body->linearDrag();
                    // shownDrag_ starts at 0, so a first drag of 0 would not look like a change;
                    // the empty text forces that first write.
                    if (!(drag == shownDrag_) || shownDragText_.empty()) {
                        shownDrag_ = drag;
                        shownDragText_ = 常规格式(drag);
                    }
                    if (文本->text() != shownDragText_) 文本->set_text(shownDragText_);
                }
            }
            NotePilesMeasured();
        }
        // Has to follow the measuring above, because the verdict reads 完美堆叠 of the first pile.
        堆叠确认(false);
        // The small tolerance lets a time that rounding leaves a hair under half a second still
        // count.
        if (已落地 && !已站稳 && 接触开始_ >= 0 && !HousePiles.empty() && Time::now - 接触开始_ >= 站稳秒数 - 1e-6)
            站稳();
    }
    // Checked in both states, hanging or released: the game ends once the predecessor is higher
    // than this house.
    if (上级房子 && 上级房子->transform()->position().y > transform()->position().y) {
        if (GameSystem::Instance) GameSystem::Instance->游戏结束("below_predecessor");
    }
}

bool House::PilesMayHaveChanged() const {
    if (pilesChanged_ || measuredPileVersions_.size() != HousePiles.size()) return true;
    const Transform* t = transform();
    if (t->version() != measuredOwnVersion_) return true;
    if (const Transform* p = t->parent(); p && p->version() != measuredParentVersion_) return true;
    if (Collider && !(Collider->size() == measuredSize_)) return true;
    for (size_t i = 0; i < HousePiles.size(); ++i) {
        const House* other = HousePiles[i].House.get();
        if (!other || other->transform()->version() != measuredPileVersions_[i]) return true;
    }
    return false;
}

// Stores the inputs that PilesMayHaveChanged compares, with the pile versions in the order of
// HousePiles. A new input to the measurement has to be added to both methods, or a change in it
// would go unnoticed.
void House::NotePilesMeasured() {
    pilesChanged_ = false;
    const Transform* t = transform();
    measuredOwnVersion_ = t->version();
    measuredParentVersion_ = t->parent() ? t->parent()->version() : 0;
    measuredSize_ = Collider ? Collider->size() : Vector2{};
    measuredPileVersions_.clear();
    for (const HousePile& pile : HousePiles)
        measuredPileVersions_.push_back(pile.House ? pile.House->transform()->version() : 0);
}

// Both callers test 已站稳 first, so each house is reported once. The flag is set before the report,
// so a height query made during it already includes this house.
void House::站稳() {
    已站稳 = true;
    if (GameSystem::Instance) GameSystem::Instance->房子站稳();
}

// 被吊起 has to be cleared along with starting the simulation, or OnFrame would keep putting the
// house back on the hook.
void House::开始重力() {
    if (Body) Body->set_simulated(true);
    被吊起 = false;
}

void House::成为地基() {
    Ref<House> self(this);
    ComponentExtensions::Transition(this, 1.0f, [self] {
        if (self && self->Body) self->Body->set_kind(BodyKind::Static);
    });
}

void House::OnContactBegin(const Contact& c) {
    SceneObject* other = c.other.get();
    if (!other) return;
    bool 地基 = false;
    if (Floor* floor = other->Get<Floor>()) {
        floor->落到地板上(this);
        地基 = floor->落地房子.get() == this;
    } else if (House* b = other->Get<House>()) {
        // The clock starts when the house goes from no piles to one; touching a second house does
        // not restart it.
        if (HousePiles.empty()) 接触开始_ = Time::now;
        const bool known =
            std::any_of(HousePiles.begin(), HousePiles.end(), [b](const HousePile& p) { return p.House.get() == b; });
        // A second record for the same house would count its coefficient twice in the drag.
        if (!known) {
            HousePile pile;
            pile.House = hs::Ref(b);
            pile.计算(this);
            HousePiles.push_back(pile);
            pilesChanged_ = true;
        }
        if (!已落地) {
            完美落地检测 = true;
            AudioFile::房子堆叠音效();
            Ref<House> self(this);
            ComponentExtensions::Transition(this, 0.5f, [self] {
                if (self) self->堆叠确认(true);
            });
        }
    }
    // Runs once, at the first contact with any object. It comes after the pile is recorded,
    // because the effect takes its offset from HousePiles; a landing on no house passes -1.
    if (!已落地) {
        已落地 = true;
        if (Body) Body->set_detection(CollisionDetection::Discrete);
        if (GameEffects::Instance) {
            // Under the middle of the house, at the height where it touched.
            const Vector3 own = transform()->position();
            const Vector3 at = c.points.empty() ? own : Vector3{own.x, c.points.front().point.y, 0};
            GameEffects::Instance->房子落地(this, c.relativeVelocity.length(), at,
                                            HousePiles.empty() ? -1.0f : HousePiles.front().偏离系数);
        }
        if (game::HouseController::Instance) game::HouseController::Instance->房子落地(this);
    }
    // The foundation stands on the floor, where it stays (listed first, so its height counts).
    if (地基 && !已站稳) 站稳();
}

void House::OnContactEnd(const Contact& c) {
    SceneObject* other = c.other.get();
    if (other) {
        if (House* b = other->Get<House>()) {
            auto it = std::find_if(HousePiles.begin(), HousePiles.end(),
                                   [b](const HousePile& p) { return p.House.get() == b; });
            if (it != HousePiles.end()) {
                HousePiles.erase(it);
                pilesChanged_ = true;
            }
            // Off every house: the half second starts again at the next contact.
            if (HousePiles.empty()) 接触开始_ = -1;
        }
    }
    // Any contact that ends cancels a verdict still pending, so the delayed 堆叠确认(true) then
    // returns at its first test.
    完美落地检测 = false;
}

// With `b` false this can only confirm a perfect landing; with true it settles the matter. An
// offset of 0.04 is reported at the next frame, whereas 0.3 waits for the delayed call and is
// reported as not perfect. Clearing the flag limits a landing to one verdict.
void House::堆叠确认(bool b) {
    if (!完美落地检测) return;
    const bool 完美 = !HousePiles.empty() && HousePiles.front().完美堆叠;
    if (!完美 && !b) return;
    完美落地检测 = false;
    if (HousePiles.empty() || !HousePiles.front().House) return;  // guarded by the exit rule
    Vector3 posi =
        VectorExtensions::GetCenter(transform()->position(), HousePiles.front().House->transform()->position());
    if (game::HouseController::Instance) game::HouseController::Instance->房子堆叠(posi, 完美);
}

}  // namespace hs::game
