#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Engine;
class Object;
class Text;
}  // namespace engine

namespace game {

class PackPanelController;

// The menu's sale-pack rotation. Each spending class 1 to 5 owns two slots (A = 2L - 2, B = 2L - 1); each slot
// runs its origin pack and, while nothing of the slot was bought, two sale levels, each for its catalogue
// lifetime from the first menu load that considers it. A pack starts again once its stamp is older than the
// cycle. The menu shows the pack on offer on one of two icons with a countdown.
class PacksLogicController : public engine::Component {
public:
    static constexpr std::size_t kSlotCount = 10;
    static constexpr std::string_view kOpenStampKey = "pack_timestamp";
    static constexpr double kDueSeconds = 21600.0;
    static constexpr double kRelaxedDueSeconds = 43200.0;

    // [0] the origin pack's icon, [1] the sale levels' icon, each with its countdown.
    std::array<engine::WeakRef<engine::Object>, 2> packIcons;
    std::array<engine::WeakRef<engine::Text>, 2> packCountdowns;
    // The product of each slot index for the origin pack and the two sale levels; ten entries each.
    std::vector<std::string> originPacksId;
    std::vector<std::string> saleLevel1PacksId;
    std::vector<std::string> saleLevel2PacksId;
    engine::WeakRef<PackPanelController> packPanel;
    // Bought items fly to it.
    engine::WeakRef<engine::Object> shopBtn;

    std::string activePack;
    // 3 x slot + level: 0 to 2 slot A, 3 to 5 slot B; -1 while nothing is on offer.
    int activePackIndex = -1;
    double packLifeTime = 0.0;
    double packTimeStamp = 0.0;

    static PacksLogicController* Find(engine::Engine& engine);

    void OnClickOpenPackPanel();
    void CheckAndOpenPackPanel();
    // The cycle length of the current class, seconds.
    double CycleLength() const;
    bool IsSlotBought(int slot) const;

protected:
    void Start() override;
    void Update() override;

private:
    // The product of slot `slot` at level `level`; empty when its array is short.
    std::string PackId(int slot, int level) const;
    // Renews the pack's stamp when it never ran or its cycle is over; answers whether it is live.
    bool Renew(const std::string& pack, double cycle, double& stamp) const;
    void Offer(const std::string& pack, double stamp, int icon, int index);
    void Select();
    engine::Sequence Attention();

    engine::WeakRef<engine::Text> m_countDownText;
    double m_nextTick = 0.0;
};

}  // namespace game
