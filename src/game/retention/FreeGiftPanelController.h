#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/core/UIView.h"
#include "game/data/JsonFields.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Object;
class Text;
}  // namespace engine

namespace game {

class FreeGiftElementController;

// One free-gift row: `progress` videos earn one claim, `quota` claims a day; `tmpProgress` and `tmpQuota` are
// today's counts (`tmpQuota` one above `quota` once the last claim is taken).
struct FreeGift {
    int itemID = 0;
    std::string description;
    int tmpProgress = 0;
    int progress = 0;
    int tmpQuota = 0;
    int quota = 0;
    int quantity = 0;

    void ReadJson(const json::Json& j);
    void WriteJson(json::Json& j) const;
};

// The rows of every user type; the shape of both "free_gift_data" and the gift file.
struct FreeGiftObjects {
    static constexpr int kUserTypes = 5;

    std::vector<FreeGift> UserType_1;
    std::vector<FreeGift> UserType_2;
    std::vector<FreeGift> UserType_3;
    std::vector<FreeGift> UserType_4;
    std::vector<FreeGift> UserType_5;

    // The list a user type reads and writes: types 2..5 their own, every other (1, and 6 for the top class)
    // the first.
    std::vector<FreeGift>& ListOf(int userType);

    void ReadJson(const json::Json& j);
    void WriteJson(json::Json& j) const;
};

// The free-gift panel: the day's video-for-reward rows of the player's class. The first opening of a local day
// resets the rows to the configured ones and fixes the user type for the day; the day's progress is kept in the
// gift file. Created from its template by the menu's gift button and destroyed when it closes.
class FreeGiftPanelController : public UIView {
public:
    static constexpr std::string_view SAVE_FOLDER = "/GameEvent/Gifts/";
    static constexpr std::string_view kFileSuffix = ".gift";
    static constexpr std::string_view kDatePattern = "yyyy/MM/dd";
    static constexpr std::string_view kMidnight = " 00:00:00";
    static constexpr double kHideDelay = 0.25;

    // --- Scene data ---
    engine::WeakRef<engine::Text> txtRuby;
    engine::WeakRef<engine::Text> txtGold;
    engine::WeakRef<engine::Object> content;
    std::string freeGiftElementTemplate;
    engine::WeakRef<engine::Animator> anim;
    float rowHeight = 0.0f;

    FreeGiftObjects freeGiftObjects;
    std::vector<FreeGift> freeGifts;
    int userType = 0;
    std::string strCheckGift{"check_gift_today"};
    std::string dateGift{"date_gift_free"};
    std::string userTypeToday{"user_type_today"};

    // The gift file of a panel object's name, relative to the data folder.
    static std::string GiftFileName(std::string_view panelName);

    void UpdateDisplay();
    void OnClickPlusBtn();
    void OnClickClose();
    void OnHide() override { OnClickClose(); }
    void SaveToJson();
    void ResetGiftData();
    void Init();
    // False when the gift file is missing or unreadable (an unreadable one is kept aside).
    bool LoadFromJson();
    void LoadDefautData();
    void GetFreeGiftObjectsByUserType(int type);
    const std::vector<engine::WeakRef<FreeGiftElementController>>& Rows() const { return m_rows; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool WriteGiftFile() const;
    engine::Sequence IEHide();

    std::vector<engine::WeakRef<FreeGiftElementController>> m_rows;
    bool m_closing = false;
};

}  // namespace game
