// House: one house block. It hangs on the crane's hook until released, then falls under
// physics. Each house it touches gets a pile record; the piles' sum sets the house's linear
// drag, so a well-centred house is slowed strongly and an off-centre one slides. Half a second
// after its first contact with a house (or as soon as the first pile is perfect) the landing is
// judged. A house has stayed on the tower once it has rested on a house for half a second without
// a break (the foundation once it stands on the floor): only then does its height count toward
// the best height.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hs {
class Image;
class Text;
class RigidBody;
class BoxCollider;
struct Sprite;
struct Contact;
}  // namespace hs

namespace hs::game {

class HouseController;

class House : public hs::Component {
public:
    /// The contact record with one other house, measured against the owning house's width.
    struct HousePile {
        hs::Ref<game::House> House;
        float 重心宽度 = 0;     ///< half the owner's collider bounds width, 2 decimals
        float 偏离系数 = 0;     ///< horizontal distance / 重心宽度, 2 decimals
        float 摩擦力系数 = 0;   ///< 1 − 偏离系数, not below 0
        bool 完美堆叠 = false;  ///< 偏离系数 < 0.1
        /// Fills the figures from `house` (the owner) against `this->House`.
        void 计算(game::House* house);
        /// The same with the owner's half width (its HalfWidth) already measured.
        void 计算(game::House* house, float halfWidth);
    };

    std::vector<std::shared_ptr<hs::Sprite>> sprites;
    hs::Ref<hs::Image> Image;
    hs::Ref<hs::RigidBody> Body;
    hs::Ref<hs::BoxCollider> Collider;
    bool 被吊起 = true;
    hs::Ref<hs::Text> 文本;
    float 摩擦力 = 0;
    bool 已落地 = false;
    bool 完美落地检测 = false;
    hs::Ref<House> 上级房子;
    std::vector<HousePile> HousePiles;
    /// Set once the house has rested on another house for 站稳秒数 of game time without a break,
    /// or has become the foundation; never cleared. A height counts toward the best height only
    /// when a house that has stayed holds it.
    bool 已站稳 = false;
    /// Game seconds of unbroken contact with a house after which a landed house has stayed: the
    /// half second the landing's judgement waits.
    static constexpr float 站稳秒数 = 0.5f;

    game::HouseController* HouseController() const;

    void 开始重力();
    /// The friction coefficient of this house against `house`; fills the two figures.
    float 重心偏移算法(House* house, float& 重心宽度, float& 偏离系数);
    void 堆叠确认(bool b);
    void 成为地基();

    void OnStart() override;
    void OnFrame() override;
    void OnContactBegin(const hs::Contact& c) override;
    void OnContactEnd(const hs::Contact& c) override;

private:
    void 挂在吊钩上();
    void 站稳();
    /// Half the collider's bounds width, 2 decimals (重心宽度).
    float HalfWidth() const;
    /// 重心偏移算法 against `house` with the half width given; fills 偏离系数.
    float OffsetAgainst(House* house, float halfWidth, float& 偏离系数);
    /// Whether a pile may have changed since they were last measured: contacts came or went,
    /// or this house, its parent or a house it rests on moved (a resting tower measures nothing).
    bool PilesMayHaveChanged() const;
    void NotePilesMeasured();

    bool pilesChanged_ = true;
    /// Game time since which the house has touched a house without a break; < 0 while it touches
    /// none.
    double 接触开始_ = -1;
    uint64_t measuredOwnVersion_ = 0, measuredParentVersion_ = 0;
    hs::Vector2 measuredSize_{};
    std::vector<uint64_t> measuredPileVersions_;
    float shownDrag_ = 0;  ///< the drag whose text shownDragText_ holds
    std::string shownDragText_;
};

}  // namespace hs::game
