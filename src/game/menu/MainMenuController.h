#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/UIType.h"
#include "game/menu/MenuPopups.h"
#include "game/data/LevelData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Image;
class Object;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class DetailPanelController;
class MenuPopups;
class RestaurantCollection;
class QuitPanelController;
class UIView;

// Lays a prop's rectangle over the screen point of a world position, on a layer that covers the
// screen; an object without a rectangle is moved in the world instead.
void PlaceOverWorldPoint(engine::Object& prop, engine::Vec3 position);

// One flying reward prop of the menu: it keeps its world position and lays its rectangle out over
// that point of the fly-in layer, which covers the screen.
class MenuFlyProp : public engine::Component {
public:
    enum class Kind { Coin, Gem, Experience };

    Kind kind = Kind::Coin;
    int share = 0;
    engine::Vec3 world;

    void MoveTo(engine::Vec3 position);
};

// The main menu scene's controller. At every load it runs the start sequence: it credits the level
// just won once (its stage, gold, rubies and experience, saved at once), fills the heads-up display
// with the amounts from before that credit, lets coins, rubies and experience fly in from the won
// level's button, and then opens at most one popup by a fixed priority (the level-up popup first of
// those the game has). It shows one zone of the restaurant map, the locked restaurants greyed with the
// keys they need; an open restaurant's button opens its detail panel on the levels tab, a locked one
// the unlock popup. Every frame it hands a released back key to the panel stack.
//
// While a won level is being credited and its popup chosen, restaurant taps and the switch-zone
// button are ignored.
class MainMenuController : public engine::Component {
public:
    static constexpr std::string_view kMenuMusic = "menu_music";
    static constexpr std::string_view kRewardAudio = "menu_reward";
    static constexpr std::string_view kLevelUpAudio = "menu_level_up";
    static constexpr std::string_view kCoinIncreaseAudio = "coin_increase";
    // Real seconds before the HUD is filled: a level may have left the clock frozen.
    static constexpr double kCreditDelay = 0.1;
    // Game seconds from the HUD fill to the fly-ins, and from the fly-ins to the popup.
    static constexpr double kCreditPayDelay = 0.75;
    static constexpr double kPopupDelay = 1.5;
    // A new player's first taps wait until the menu has settled.
    static constexpr double kNewPlayerBlockSeconds = 2.0;
    static constexpr int kNewPlayerChapter = 1;
    static constexpr int kNewPlayerLevel = 15;
    // Levels of chapters above this are event levels: their progress is the event store's.
    static constexpr int kLastRegularChapter = 50;
    static constexpr int kLevelUpRubies = 3;
    static constexpr std::string_view kEarnRubySource = "ruby.state";
    // Prefix of a restaurant button's object name: "RestaurantButton_<chapter>".
    static constexpr std::string_view kRestaurantButtonPrefix = "RestaurantButton_";
    static constexpr std::string_view kLoginType = "LOGIN_TYPE";
    static constexpr std::string_view FIRSRT_RUN_TIMESTAMP_HASH = "first_run_timestamp";
    static constexpr std::string_view ZONE_INDEX = "zone_index";
    static constexpr std::string_view ACCOUNT_STATUS_CHANGED = "account_status_changed";
    static constexpr std::string_view kStarterPackKey = "starter_pack";

    // --- Restaurant map ---
    static constexpr int kZoneCount = 3;
    // The highest restaurant of zones 0 and 1.
    static constexpr int kLastOfZoneZero = 6;
    static constexpr int kLastOfZoneOne = 10;
    static constexpr double kClickDebounce = 0.5;
    static constexpr double kUnlockPopupDelay = 0.25;
    static constexpr double kUnlockBlockSeconds = 3.0;
    static constexpr double kUnlockMarkDelay = 0.2;
    static constexpr double kUnlockBoxDelay = 1.0;
    static constexpr float kUnlockEffectLife = 3.0f;
    static constexpr double kUnlockPackDelay = 2.0;
    // Key totals of the switch-zone button.
    static constexpr int kChooserKeys = 124;
    static constexpr int kZoneOneOfferKeys = 204;
    static constexpr int kZoneTwoOfferKeys = 325;
    static constexpr std::string_view kUnlockRestaurantEvent = "unlock_restaurant";

    // --- Fly-ins ---
    static constexpr int kCoinShares = 5;
    static constexpr float kCoinInterval = 0.06f;
    static constexpr float kCoinScatter = 1.5f;
    static constexpr float kCoinHome = 0.25f;
    static constexpr int kMaxGemShares = 10;
    static constexpr float kGemScatter = 1.0f;
    static constexpr int kExpShares = 4;
    static constexpr float kExpScatter = 1.0f;
    static constexpr float kScatterTime = 0.75f;
    static constexpr float kHomeTime = 0.45f;
    static constexpr float kPropDepth = 0.1f;
    // Count-up windows (game seconds since the target changed).
    static constexpr float kCountUpWindow = 0.1f;
    static constexpr float kSettleWindow = 0.2f;
    static constexpr float kExpCountUpWindow = 0.25f;
    static constexpr float kExpSettleWindow = 0.35f;
    static constexpr float kCountUpSpeed = 3.34f;
    static constexpr float kPulseScale = 1.25f;

    struct RestaurantEntry {
        int chapter = 0;
        bool unlocked = false;
        int keyRequired = 0;
    };

    // What the start sequence credited for the level just won.
    struct Credit {
        LevelData level;
        int stageCount = 0;
        int gold = 0;
        int rubies = 0;
        int experience = 0;
        int playerLevelBefore = 1;
    };

    // --- Scene data ---
    std::string menuMusic{kMenuMusic};
    std::string rewardAudio{kRewardAudio};
    std::string levelUpAudio{kLevelUpAudio};
    std::string coinIncreaseAudio{kCoinIncreaseAudio};
    engine::WeakRef<engine::Text> levelText;
    engine::WeakRef<engine::Text> xpProgressText;
    engine::WeakRef<engine::Image> xpProgressBar;
    engine::WeakRef<engine::Text> goldText;
    engine::WeakRef<engine::Text> rubyText;
    engine::WeakRef<engine::Object> coinIcon;
    engine::WeakRef<engine::Object> rubyIcon;
    // Templates of the flying props, laid out on the fly-in layer (a canvas over the menu).
    std::string coinProp;
    std::string gemProp;
    std::string xpProp;
    engine::WeakRef<engine::Object> flyInLayer;
    // Full-screen input blocker shown by DelayBlockLayer.
    engine::WeakRef<engine::Object> blockLayer;
    engine::WeakRef<QuitPanelController> uiQuitPanel;
    // Popups are created under this.
    engine::WeakRef<engine::Object> overlayCanvas;
    std::string levelUpTemplate;
    engine::WeakRef<DetailPanelController> detailPanel;
    // The map: one template per zone, created under zoneCanvas.
    std::array<std::string, kZoneCount> restaurantCollections;
    engine::WeakRef<engine::Object> zoneCanvas;
    engine::WeakRef<RestaurantCollection> activeRestaurantCollection;
    engine::WeakRef<engine::ScrollRect> resBackground;
    int maxUnlockedResInZone = 1;
    // Game time of the last accepted restaurant or event tap; none before the first.
    std::optional<double> clickTimeStamp;
    std::string zoneChooserTemplate;
    std::string zoneUnlockTemplate;
    std::string restaurantUnlockTemplate;
    std::string comingSoonTemplate;
    std::string unlockEffectTemplate;
    std::string unlockRestaurantClip{"menu_reward"};

    // Replaces the popups the start sequence reaches (before the scene's first frame).
    void SetPopups(std::unique_ptr<MenuPopups> popups);

    // --- Heads-up display and fly-ins ---
    void IncreaseCoin(float x, float y, float z, int totalGold);
    engine::Sequence _IncreaseCoin(float x, float y, float z, int totalGold);
    void IncreaseGem(float x, float y, float z, int totalGem);
    engine::Sequence _IncreaseGem(float x, float y, float z, int totalGem);
    void IncreaseExp(float x, float y, float z, int totalXp);
    engine::Sequence SpawnExpProp(float x, float y, float z, int totalXp);
    void OnDataChange();
    // The back key.
    void OnHidePanel();
    // The panel registered for a kind the menu's back key closes; null for the others.
    UIView* CurrentUIView(UIType uiType) const;

    // --- Start sequence ---
    void DisplayMenuPanel();
    engine::Sequence _DisplayMenuPanel();
    engine::Sequence CollectLevelRewards();
    // Shows the input blocker for `delay` seconds of real time.
    engine::Sequence DelayBlockLayer(double delay);

    // --- Restaurant map ---
    // A restaurant button: an open restaurant's detail panel on its levels tab, else its unlock popup.
    void OnSelectRestaurant(int chapter);
    // The newest restaurant, or the one before it scrolled to the key box still to open.
    void OpenLastestRestaurant();
    void OnOpenMaxResInZone();
    void OnClickSwitchZone();
    void OnChooseZone(int zoneIndex);
    void OnScrollValueChange(engine::Vec2 value);
    // The last key box of the current restaurant is open: pays the new restaurant's reward and
    // reveals the next one.
    void UnlockResAndCollectReward();
    void CallBackOpenNextRestaurant();
    // Every zone change: clears the current restaurant and the passed level, stores the zone (unless
    // none is given) and reloads the menu with a save.
    static void ReloadMenu(engine::Engine& engine, std::optional<int> zone);
    // The zone a restaurant lies in.
    static int ZoneOf(int chapter);
    // An analytics parameter name made of a restaurant name: letters, digits and "_", starting with a
    // letter, at most 40 characters.
    static std::string AnalyticsName(std::string_view name);
    // The regular restaurants in configuration order.
    std::vector<RestaurantEntry> Restaurants() const;
    bool IsListLocked() const { return m_crediting || isRewarding; }
    bool IsCrediting() const { return m_crediting; }
    bool IsInputBlocked() const;
    bool IsRewarding() const { return isRewarding; }
    const std::optional<Credit>& LastCredit() const { return m_credit; }

    // --- HUD state (read by tests and the reward screens) ---
    bool isRewarding = false;
    int currentLevel = 1;
    int lastLevel = 1;
    int currentChapter = 1;
    int tmpGold = 0;
    int targetGold = 0;
    int tmpGem = 0;
    int targetGem = 0;
    int tmpExp = 0;
    int targetExp = 0;
    double goldTimeStamp = 0.0;
    double gemTimeStamp = 0.0;
    double xpTimeStamp = 0.0;
    bool isLockUpdateData = false;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Sequence IEStart();
    // Raises the stage of the level just won and pays it, once per win; saves at once.
    void CreditPassedLevel();
    void FillHud();
    void UpdateCounters();
    engine::Sequence IEExpFlyIn(engine::Vec3 from, int totalXp, int base);
    engine::Sequence IECoinFlyIn(engine::Vec3 from, int totalGold, int base);
    engine::Sequence IEGemFlyIn(engine::Vec3 from, int totalGem, int base);
    void LaunchProp(const std::string& templateName, MenuFlyProp::Kind kind, int share, int index, engine::Vec3 from,
                    float scatter, float homeTime, engine::WeakRef<engine::Object> target);
    void OnPropArrived(MenuFlyProp& prop);
    engine::Vec3 WorldPointOf(const engine::WeakRef<engine::Object>& object, engine::Vec3 fallback) const;
    bool OpenLevelUpPopup();
    bool BoosterUnlockDue(int boosterId, std::string_view key, const LevelData& passed);
    void BuildMap();
    int ZoneShown() const;
    bool IsOpen(int chapter) const;
    engine::Sequence IEOpenUnlockPopup(int chapter);
    engine::Sequence IEUnlockRestaurant();
    engine::Sequence IEOpenUnlockPack();
    std::string Localized(std::string_view key, const std::vector<std::string>& args = {}) const;

    std::unique_ptr<MenuPopups> m_popups;
    std::optional<Credit> m_credit;
    // The passed level as it was when its rewards were collected: the tail of the chain reads it.
    std::optional<LevelData> m_displayedLevel;
    bool m_crediting = false;
    bool m_displayMenuPanelDone = false;
    // The restaurant whose last key box opened, while its unlock runs.
    int m_unlockingChapter = 0;
};

}  // namespace game
