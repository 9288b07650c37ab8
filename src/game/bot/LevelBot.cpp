#include "game/bot/LevelBot.h"

#include <algorithm>
#include <unordered_map>

#include "game/kitchen/AsparagusIngredientPlate.h"
#include "game/kitchen/BunMachine.h"
#include "game/kitchen/CookMachine.h"
#include "game/kitchen/Food.h"
#include "game/kitchen/FoodFactory.h"
#include "game/kitchen/IngredientHolder.h"
#include "game/kitchen/Machine.h"
#include "game/kitchen/MultiWaterMachine.h"
#include "game/kitchen/PizzaMachine.h"
#include "game/kitchen/PizzaPlate.h"
#include "game/kitchen/ServePlateController.h"
#include "game/kitchen/ToppingIngredient.h"
#include "game/kitchen/YakitoriServePlateController.h"
#include "game/play/CustomerController.h"
#include "game/play/CustomerFactory.h"
#include "game/play/GameController.h"
#include "game/play/continue/BuyOrWatchAdsItemPanel.h"
#include "game/tutorials/TutorialPanel.h"
#include "game/tutorials/TutorialSteps.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {
namespace {

// While nothing is worth a tap the bot looks again this often, instead of every frame.
constexpr float kIdleRecheckShare = 0.25f;
// A base is cooked ahead only while this many plates are free, so ahead-cooking never crowds out an order.
constexpr int kAheadPlates = 2;
// An offer still open this long (real seconds) after its close was pressed is declined at the flow.
constexpr double kDeclineFallback = 2.0;

// One dish still owed by a customer who is not leaving.
struct Want {
    int foodId = 0;
    float patience = 0.0f;
    bool taken = false;
};

// Everything one decision looks at, gathered once per action.
class Board {
public:
    Board(engine::Engine& engine, const FoodFactory* pool) : m_pool(pool)
    {
        if (pool) {
            for (const FoodTemplateEntry& entry : pool->foodTemplates) {
                m_recipes.emplace(entry.recipe.foodId, &entry.recipe);
            }
        }
        CustomerFactory* customers = CustomerFactory::Instance(engine);
        if (!customers) {
            return;
        }
        for (const engine::WeakRef<CustomerController>& ref : customers->activeCustomers) {
            const CustomerController* customer = ref.Get();
            if (!customer || customer->isLeaving) {
                continue;
            }
            // Customers still walking in count too, with their full patience: the kitchen can start early.
            const float patience = customer->isWaiting ? customer->remainTime : customer->waitTime;
            for (int foodId : customer->foodOrders) {
                wants.push_back({foodId, patience});
            }
        }
        std::stable_sort(wants.begin(), wants.end(),
                         [](const Want& a, const Want& b) { return a.patience < b.patience; });
    }

    // The ingredients of a recipe; a dish not in the pool counts as its own single ingredient.
    std::vector<int> Ingredients(int foodId) const
    {
        auto found = m_recipes.find(foodId);
        return found == m_recipes.end() ? std::vector<int>{foodId} : found->second->ingredientIds;
    }

    // Every ingredient of `part` is in `whole` and `whole` has more: `part` can still become `whole`.
    bool Leads(const std::vector<int>& part, int whole) const
    {
        const std::vector<int> target = Ingredients(whole);
        if (target.size() <= part.size()) {
            return false;
        }
        return std::all_of(part.begin(), part.end(),
                           [&](int id) { return std::find(target.begin(), target.end(), id) != target.end(); });
    }

    bool Contains(int dish, int ingredient) const
    {
        const std::vector<int> ids = Ingredients(dish);
        return dish == ingredient || std::find(ids.begin(), ids.end(), ingredient) != ids.end();
    }

    // Some recipe of the pool is made from `ingredient` and more: a base worth cooking ahead.
    bool IsBase(int ingredient) const
    {
        return std::any_of(m_recipes.begin(), m_recipes.end(), [&](const auto& entry) {
            const std::vector<int>& ids = entry.second->ingredientIds;
            return ids.size() > 1 && std::find(ids.begin(), ids.end(), ingredient) != ids.end();
        });
    }

    // The recipe `ids` plus `add` makes, or -1, by the food pool's merge rule.
    int Merge(std::vector<int> ids, int add) const
    {
        if (!m_pool) {
            return -1;
        }
        ids.push_back(add);
        return m_pool->GetMergeFoodId(ids);
    }

    // Takes the most urgent untaken want that `match` accepts; null when none does.
    template <typename Match>
    Want* Take(Match match)
    {
        for (Want& want : wants) {
            if (!want.taken && match(want.foodId)) {
                want.taken = true;
                return &want;
            }
        }
        return nullptr;
    }

    template <typename Match>
    bool Has(Match match) const
    {
        return std::any_of(wants.begin(), wants.end(),
                           [&](const Want& want) { return !want.taken && match(want.foodId); });
    }

    std::vector<Want> wants;

private:
    const FoodFactory* m_pool = nullptr;
    std::unordered_map<int, const FoodBase*> m_recipes;
};

bool IsShownPlate(const ServePlateController* plate)
{
    return ServePlateController::IsShown(plate);
}

int EmptyPlates(const std::vector<engine::WeakRef<ServePlateController>>& plates)
{
    return static_cast<int>(
        std::count_if(plates.begin(), plates.end(), [](const engine::WeakRef<ServePlateController>& ref) {
            const ServePlateController* plate = ref.Get();
            return IsShownPlate(plate) && !plate->HasFood();
        }));
}

bool HasEmptyPlate(const std::vector<engine::WeakRef<ServePlateController>>& plates)
{
    return EmptyPlates(plates) > 0;
}

// A plate of the station can take what it makes: an empty one, or for a station that adds its food to
// the plate's (grilled pork onto a bun), one whose food merges with it.
bool HasRoomFor(const CookMachine& station, const Board& board)
{
    const bool merges = station.GetTraits().mergesIntoPlate;
    return std::any_of(station.plates.begin(), station.plates.end(), [&](const engine::WeakRef<ServePlateController>& ref) {
        const ServePlateController* plate = ref.Get();
        if (!IsShownPlate(plate)) {
            return false;
        }
        if (!merges) {
            return !plate->HasFood();
        }
        return plate->HasFood() && board.Merge(plate->activeFood.Get()->IngredientIds(), station.foodId) >= 0;
    });
}

// One line per action at debug level, so a balancing run can be followed tap by tap.
void Trace(engine::Engine& engine, const char* action, int id)
{
    LOG_DEBUG << "Level bot at " << engine.Time().Time() << " s: " << action << " " << id;
}

bool IsShownMachine(const Machine* machine)
{
    return machine && machine->IsActiveAndEnabled() && machine->GetObject().ActiveInHierarchy();
}

}  // namespace

void LevelBot::Reset()
{
    m_kitchen = {};
    m_flow = nullptr;
    m_nextAction = 0.0;
    m_declinedAt.reset();
}

void LevelBot::FindKitchen(engine::Engine& engine)
{
    m_kitchen = {};
    // Inactive ones too: a plate or station hidden at start can be shown later; each use checks.
    for (ServePlateController* plate : engine.FindObjectsOfType<ServePlateController>(true)) {
        m_kitchen.plates.emplace_back(plate);
    }
    for (Machine* machine : engine.FindObjectsOfType<Machine>(true)) {
        m_kitchen.machines.emplace_back(machine);
    }
    for (IngredientHolder* holder : engine.FindObjectsOfType<IngredientHolder>(true)) {
        m_kitchen.holders.emplace_back(holder);
    }
    for (ToppingIngredient* topping : engine.FindObjectsOfType<ToppingIngredient>(true)) {
        m_kitchen.toppings.emplace_back(topping);
    }
    for (MultiWaterMachine* group : engine.FindObjectsOfType<MultiWaterMachine>(true)) {
        m_kitchen.drinkGroups.emplace_back(group);
    }
    LOG_INFO << "Level bot: " << m_kitchen.plates.size() << " plates, " << m_kitchen.machines.size() << " stations, "
             << m_kitchen.holders.size() << " dispensers, " << m_kitchen.toppings.size() << " toppings, "
             << m_kitchen.drinkGroups.size() << " drink groups";
}

GameController* LevelBot::Track(engine::Engine& engine)
{
    // The scene is searched only while no flow is held: a search every frame would cost more than the frame.
    if (GameController* held = m_flow.Get()) {
        return held;
    }
    GameController* flow = engine.FindObjectOfType<GameController>();
    if (flow) {
        Reset();
        m_flow = flow;
        FindKitchen(engine);
    }
    return flow;
}

void LevelBot::Update(engine::Engine& engine)
{
    GameController* flow = Track(engine);
    if (!flow) {
        return;
    }
    if (DeclineOffer(engine, *flow)) {
        return;
    }
    if (FollowTutorial(engine)) {
        return;
    }
    if (!flow->isPlaying) {
        return;
    }
    const double now = engine.Time().Time();
    if (now < m_nextAction) {
        return;
    }
    m_nextAction = now + (Act(engine) ? m_config.tapInterval : m_config.tapInterval * kIdleRecheckShare);
}

bool LevelBot::FollowTutorial(engine::Engine& engine)
{
    const TutorialStepRunner* tutorial = engine.FindObjectOfType<TutorialStepRunner>();
    if (!tutorial || tutorial->IsDone()) {
        m_tutorialTapAt.reset();
        return false;
    }
    const TutorialPanel* panel = tutorial->ShownPanel();
    if (!panel) {
        return true;
    }
    // The clock stands still while a panel is shown: the pace is real time.
    const double now = engine.Time().RealTime();
    if (m_tutorialTapAt && now < *m_tutorialTapAt + m_config.tapInterval) {
        return true;
    }
    m_tutorialTapAt = now;
    const engine::Vec2 pointer = panel->PointerScreen();
    engine.GetInput().QueuePointerDown(pointer);
    engine.GetInput().QueuePointerUp(pointer);
    ++m_counts.tutorialTaps;
    return true;
}

bool LevelBot::DeclineOffer(engine::Engine& engine, GameController& flow)
{
    if (!flow.waiting) {
        m_declinedAt.reset();
        return false;
    }
    const double now = engine.Time().RealTime();
    if (!m_declinedAt) {
        m_declinedAt = now;
        ++m_counts.declines;
        if (BuyOrWatchAdsItemPanel* panel = BuyOrWatchAdsItemPanel::Find(engine)) {
            panel->OnClickClose();
        } else {
            flow.OnPlayerCancelItemPanel();
        }
    } else if (now - *m_declinedAt > kDeclineFallback) {
        LOG_WARNING << "Level bot: the continue offer stayed open after its close; declining at the level flow";
        flow.OnPlayerCancelItemPanel();
        m_declinedAt = now;
    }
    return true;
}

bool LevelBot::Act(engine::Engine& engine)
{
    GameController* flow = Track(engine);
    CustomerFactory* customers = CustomerFactory::Instance(engine);
    if (!flow || !customers) {
        return false;
    }
    const int condition = flow->ConditionType();
    const bool mayThrow = condition != GameController::kConditionNoThrow;
    Board board(engine, FoodFactory::Instance(engine));

    // 1. A wanted dish on a plate goes to its customer (a pizza goes to its oven first, below).
    for (const engine::WeakRef<ServePlateController>& ref : m_kitchen.plates) {
        ServePlateController* plate = ref.Get();
        if (IsShownPlate(plate) && plate->HasFood() && !dynamic_cast<PizzaPlate*>(plate) &&
            customers->CheckFood(plate->activeFood.Get()->FoodId())) {
            Trace(engine, "serve plate", plate->activeFood.Get()->FoodId());
            plate->ServeFood();
            ++m_counts.serves;
            return true;
        }
    }
    // 1b. A skewer some waiting customer wants; a plain tap could throw an unwanted first skewer away.
    for (const engine::WeakRef<ServePlateController>& ref : m_kitchen.plates) {
        auto* skewers = dynamic_cast<YakitoriServePlateController*>(ref.Get());
        if (skewers && skewers->GetObject().ActiveInHierarchy() && skewers->AutoServe()) {
            Trace(engine, "serve skewer", skewers->foodId);
            ++m_counts.serves;
            return true;
        }
    }

    // 2. A ready drink some waiting customer wants: through its group's tap, or its own.
    for (const engine::WeakRef<Machine>& ref : m_kitchen.machines) {
        Machine* machine = ref.Get();
        const auto* oven = dynamic_cast<const PizzaMachine*>(machine);
        const int ready = oven ? oven->activeFoodId : (machine ? machine->foodId : 0);
        if (!IsShownMachine(machine) || dynamic_cast<CookMachine*>(machine) ||
            machine->state != MachineStates::Completed || !customers->CheckFood(ready)) {
            continue;
        }
        MultiWaterMachine* group = machine->GetObject().GetComponentInParent<MultiWaterMachine>();
        if (group ? group->ServeFood() : machine->ServeFood()) {
            Trace(engine, "serve drink", machine->foodId);
            ++m_counts.serves;
            return true;
        }
    }
    // 3. Burned food off its station, unless throwing away breaks the level's condition.
    if (mayThrow) {
        for (const engine::WeakRef<Machine>& ref : m_kitchen.machines) {
            Machine* machine = ref.Get();
            if (IsShownMachine(machine) && machine->state == MachineStates::Burned) {
                Trace(engine, "toss burned", machine->foodId);
                machine->TossFood();
                ++m_counts.tosses;
                return true;
            }
        }
    }
    // 4. A ready station onto a free plate, before it burns.
    for (const engine::WeakRef<Machine>& ref : m_kitchen.machines) {
        auto* station = dynamic_cast<CookMachine*>(ref.Get());
        if (IsShownMachine(station) && station->state == MachineStates::Completed && HasRoomFor(*station, board) &&
            station->ServeFood()) {
            Trace(engine, "collect", station->foodId);
            ++m_counts.collects;
            return true;
        }
    }
    // 4b. A finished pizza some customer wants, from its plate into a free oven.
    for (const engine::WeakRef<ServePlateController>& ref : m_kitchen.plates) {
        auto* plate = dynamic_cast<PizzaPlate*>(ref.Get());
        const PizzaMachine* oven = plate ? plate->pizzaMachine.Get() : nullptr;
        if (IsShownPlate(plate) && plate->HasFood() && IsShownMachine(oven) && oven->state == MachineStates::Standby &&
            oven->CookableIndex(plate->activeFood.Get()->FoodId()) >= 0 &&
            customers->CheckFood(plate->activeFood.Get()->FoodId())) {
            Trace(engine, "bake", plate->activeFood.Get()->FoodId());
            plate->OnSelect();
            ++m_counts.collects;
            return true;
        }
    }

    // What the plates and stations already answer for: a finished dish takes its want, a part-dish the most
    // urgent want it can still become.
    std::unordered_map<const ServePlateController*, int> plateGoal;
    std::vector<ServePlateController*> idlePlates;
    for (const engine::WeakRef<ServePlateController>& ref : m_kitchen.plates) {
        ServePlateController* plate = ref.Get();
        if (!IsShownPlate(plate) || !plate->HasFood()) {
            continue;
        }
        const int foodId = plate->activeFood.Get()->FoodId();
        if (board.Take([&](int want) { return want == foodId; })) {
            continue;
        }
        const std::vector<int> has = plate->activeFood.Get()->IngredientIds();
        if (Want* goal = board.Take([&](int want) { return board.Leads(has, want); })) {
            plateGoal[plate] = goal->foodId;
        } else {
            idlePlates.push_back(plate);
        }
    }
    // Station foods the plates' goals still lack (grilled pork for a bun), less what stations already make.
    std::unordered_map<int, int> lacking;
    for (const auto& [plate, goal] : plateGoal) {
        const std::vector<int> has = plate->activeFood.Get()->IngredientIds();
        for (int id : board.Ingredients(goal)) {
            if (std::find(has.begin(), has.end(), id) == has.end()) {
                ++lacking[id];
            }
        }
    }
    for (const engine::WeakRef<Machine>& ref : m_kitchen.machines) {
        const Machine* machine = ref.Get();
        if (IsShownMachine(machine) &&
            (machine->state == MachineStates::Working || machine->state == MachineStates::Completed)) {
            --lacking[machine->foodId];
        }
    }
    // Food on its way that no order has claimed: a base cooked ahead.
    int spare = static_cast<int>(idlePlates.size());
    for (const engine::WeakRef<Machine>& ref : m_kitchen.machines) {
        const Machine* machine = ref.Get();
        if (IsShownMachine(machine) &&
            (machine->state == MachineStates::Working || machine->state == MachineStates::Completed) &&
            !board.Take([&](int want) { return board.Contains(want, machine->foodId); })) {
            ++spare;
        }
    }

    // 5. A topping, when the plate it would land on (the first that takes it) needs it for its goal.
    for (const engine::WeakRef<ToppingIngredient>& ref : m_kitchen.toppings) {
        ToppingIngredient* topping = ref.Get();
        if (!topping || !topping->isIngredientUnlocked || !topping->GetObject().ActiveInHierarchy()) {
            continue;
        }
        for (const engine::WeakRef<ServePlateController>& plateRef : topping->plates) {
            const ServePlateController* plate = plateRef.Get();
            if (!IsShownPlate(plate) || !plate->HasFood() ||
                board.Merge(plate->activeFood.Get()->IngredientIds(), topping->foodId) < 0) {
                continue;
            }
            auto goal = plateGoal.find(plate);
            if (goal != plateGoal.end() && board.Contains(goal->second, topping->foodId) && topping->AddIngredient()) {
                Trace(engine, "topping", topping->foodId);
                ++m_counts.toppings;
                return true;
            }
            break;  // the first plate that takes it is where it would go
        }
    }

    // 5b. A piece from a tray, when the plate it would land on (the first that takes it) needs it for its goal.
    for (const engine::WeakRef<ServePlateController>& ref : m_kitchen.plates) {
        auto* tray = dynamic_cast<AsparagusIngredientPlate*>(ref.Get());
        if (!IsShownPlate(tray) || tray->PieceCount() == 0) {
            continue;
        }
        for (const engine::WeakRef<ServePlateController>& plateRef : tray->plates) {
            const ServePlateController* plate = plateRef.Get();
            if (plate == tray || !IsShownPlate(plate) || !plate->HasFood() ||
                board.Merge(plate->activeFood.Get()->IngredientIds(), tray->id) < 0) {
                continue;
            }
            auto goal = plateGoal.find(plate);
            if (goal != plateGoal.end() && board.Contains(goal->second, tray->id)) {
                Trace(engine, "piece", tray->id);
                tray->ServeFood();
                ++m_counts.toppings;
                return true;
            }
            break;  // the first plate that takes it is where it would go
        }
    }

    // 6. A base from a dispenser (a pizza's dough) for an open order, onto a free plate.
    bool blockedByPlates = false;
    for (const engine::WeakRef<Machine>& ref : m_kitchen.machines) {
        auto* dispenser = dynamic_cast<BunMachine*>(ref.Get());
        if (!IsShownMachine(dispenser) || !dispenser->isIngredientUnlocked) {
            continue;
        }
        // A dispenser that stocks its plates by itself needs no tap.
        const int base = dispenser->foodId;
        if (base < BunMachine::kSelfStockingLimit) {
            continue;
        }
        const auto needsBase = [&](int want) { return want != base && board.Contains(want, base); };
        if (!HasEmptyPlate(dispenser->plates)) {
            blockedByPlates = blockedByPlates || board.Has(needsBase);
            continue;
        }
        if (board.Has(needsBase) && dispenser->ServeFood()) {
            board.Take(needsBase);
            Trace(engine, "dispense", base);
            ++m_counts.starts;
            return true;
        }
    }

    // 6b. An ingredient some open order needs, on a station with room on its plates.
    for (const engine::WeakRef<IngredientHolder>& ref : m_kitchen.holders) {
        IngredientHolder* holder = ref.Get();
        if (!holder || !holder->isIngredientUnlocked || !holder->GetObject().ActiveInHierarchy()) {
            continue;
        }
        for (const engine::WeakRef<Machine>& machineRef : holder->machines) {
            const Machine* machine = machineRef.Get();
            if (!IsShownMachine(machine) || machine->state != MachineStates::Standby) {
                continue;
            }
            const int output = machine->foodId;
            const auto wanted = [&](int want) { return board.Contains(want, output); };
            const auto* station = dynamic_cast<const CookMachine*>(machine);
            if (station && !HasRoomFor(*station, board)) {
                blockedByPlates = blockedByPlates || board.Has(wanted);
            } else if ((lacking[output] > 0 || board.Take(wanted)) && holder->AddIngredient()) {
                Trace(engine, "start", holder->id);
                ++m_counts.starts;
                return true;
            } else if (station && spare == 0 && EmptyPlates(station->plates) >= kAheadPlates && board.IsBase(output) &&
                       holder->AddIngredient()) {
                // Nothing asks for it yet, but most dishes start from it: one cooked ahead keeps the station busy.
                Trace(engine, "start ahead", holder->id);
                ++m_counts.starts;
                return true;
            }
            break;  // the holder offers its ingredient to its stations in order; one look is enough
        }
    }
    for (const engine::WeakRef<Machine>& ref : m_kitchen.machines) {
        const auto* station = dynamic_cast<const CookMachine*>(ref.Get());
        blockedByPlates = blockedByPlates || (IsShownMachine(station) && station->state == MachineStates::Completed);
    }

    // 7. Every plate taken, work waiting for one, and a plate holding what nobody wants: two quick taps throw it.
    if (mayThrow && blockedByPlates && !idlePlates.empty()) {
        ServePlateController* plate = idlePlates.front();
        Trace(engine, "throw plate food", plate->activeFood.Get()->FoodId());
        // A pizza plate answers taps, not serves: two in one frame throw its pizza away.
        auto* pizzaPlate = dynamic_cast<PizzaPlate*>(plate);
        pizzaPlate ? pizzaPlate->OnSelect() : plate->ServeFood();
        if (plate->HasFood()) {
            pizzaPlate ? pizzaPlate->OnSelect() : plate->ServeFood();
        }
        ++m_counts.throws;
        return true;
    }
    return false;
}

}  // namespace game
