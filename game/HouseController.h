// HouseController: creates the houses, lists them in landing order, counts the perfect combo
// and shows the praise popup.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/template.h"

namespace hs::game {

class House;

class HouseController : public hs::Component {
public:
    static inline HouseController* Instance = nullptr;

    const hs::Template* 房子预制体 = nullptr;
    const hs::Template* 完美预制体 = nullptr;
    hs::Ref<hs::SceneObject> 完美;
    std::vector<hs::Ref<House>> Houses;
    int 完美次数 = 0;
    /// This game's perfects in all and its longest combo (for the results and the history).
    int 完美总数 = 0;
    int 最高连击 = 0;

    float 最高点() const { return 获取最高落地房子Y(); }

    House* 生成房子();
    float 获取最高落地房子Y() const;
    /// The largest vertical world position among the listed houses that have stayed on the
    /// tower (House::已站稳); 0 while none has.
    float 获取最高站稳房子Y() const;
    float 获取房子密集点() const;
    void 房子落地(House* house);
    void 房子堆叠(hs::Vector3 posi, bool 完美);
    void 完美堆叠(hs::Vector3 posi);
    /// Ends the combo (完美次数 to 0); a combo that was running gives the combo-lost cue.
    /// `byWaiting`: the crane swung too long without a drop.
    void 连击清零(bool byWaiting);

    /// The praise text for a combo of `count` in a row (the table, then " X{n}" from 2 on).
    static std::string 夸奖文本(int count);
    /// The perfect-landing cue's argument: the combo, at most 6.
    static int 完美音效序号(int count) { return count < 6 ? count : 6; }

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace hs::game
