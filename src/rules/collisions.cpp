// The last step of every turn: the caught test, pile-ups and their pay, the cleared test.
// Called by the program flow after the safe landing, before the frame is drawn.
#include "rules/collisions.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "rules/chaser_cells.hpp"

namespace zarnovik {

namespace {

constexpr std::int64_t kEnergyPerWreck = 10;
constexpr std::int16_t kMostSafeTeleports = 10;

// Every chaser wrecked pays 10 energy and, while Waiting, one safe teleport with the stock
// capped at 10: here the pay of `wrecked` chasers at once, the same as that many single pays.
// Energy is 32 bits so that long games keep counting past 32767; it stops at the top of its
// range rather than wrap, and once there the single pays would keep it there too.
void payForWrecks(GameState& state, std::int64_t wrecked) {
  state.energy = static_cast<std::int32_t>(std::min(state.energy + kEnergyPerWreck * wrecked,
                                                    std::int64_t{std::numeric_limits<std::int32_t>::max()}));
  if (state.playState != PlayState::Waiting) return;
  // A stock of 10 stays 10 under every further pay, so the single pays can stop there.
  for (; wrecked > 0 && state.safeTeleports != kMostSafeTeleports; --wrecked) {
    ++state.safeTeleports;
    if (state.safeTeleports > kMostSafeTeleports) state.safeTeleports = kMostSafeTeleports;
  }
}

// True when another slot 1..count stands on the slot's cell: one pass over the slots, for a
// cell off the screen, which ChaserGrid does not count and no state of play ever holds.
bool sharesCell(const GameState& state, std::size_t count, std::size_t slot) {
  for (std::size_t other = 1; other <= count; ++other) {
    if (other != slot && state.chaserColumn[other] == state.chaserColumn[slot] &&
        state.chaserRow[other] == state.chaserRow[slot]) {
      return true;
    }
  }
  return false;
}

}  // namespace

void resolveCollisions(GameState& state) {
  const auto count = static_cast<std::size_t>(state.chaserCount);
  const std::int16_t* columns = state.chaserColumn.data();
  const std::int16_t* rows = state.chaserRow.data();

  // A wreck catches as surely as an active chaser, so status is not looked at. Caught is set
  // before the pays on purpose: a caught turn pays no safe teleports. No branch in the loop, so
  // that it runs as vector code.
  int caught = 0;
  for (std::size_t chaser = 1; chaser <= count; ++chaser) {
    caught |= static_cast<int>(columns[chaser] == state.playerColumn) &
              static_cast<int>(rows[chaser] == state.playerRow);
  }
  if (caught != 0) state.playState = PlayState::Caught;

  // The pile-ups slot by slot rather than pair by pair. What the pairwise scan leaves does not
  // depend on the order of its pairs: every slot whose cell another slot shares ends a wreck,
  // and each one that was active before pays once. So finding whether each slot's cell is
  // shared (from a grid of the cells, or for a few slots by a pass over the others), then
  // settling the slot, gives the same statuses; and since every pay is the same, the pays can
  // be made together at the end. Nothing changes playState in between, so they all see the
  // same Waiting test. A slot's status is final once it is settled, as it is after its own
  // pairs in the pair scan, so the cleared test can follow each slot at once.
  std::int64_t wrecked = 0;
  int allWrecked = 1;
  ChaserStatus* statuses = state.chaserStatus.data();
  const auto settle = [&](std::size_t chaser, bool shared) {
    // In arithmetic rather than branches: on a crowded board `shared` is as good as random.
    const int status = static_cast<int>(statuses[chaser]);
    const int hit = static_cast<int>(shared);
    const int settled = status + hit * (static_cast<int>(ChaserStatus::Wreck) - status);
    wrecked += hit & static_cast<int>(status == static_cast<int>(ChaserStatus::Active));
    statuses[chaser] = static_cast<ChaserStatus>(settled);
    allWrecked &= static_cast<int>(settled == static_cast<int>(ChaserStatus::Wreck));
  };
  if (count <= kFewChasers) {
    // A few slots have fewer pairs than a grid has cells to clear.
    std::array<bool, kFewChasers + 1> shared{};
    for (std::size_t first = 1; first <= count; ++first) {
      for (std::size_t second = first + 1; second <= count; ++second) {
        if (columns[first] == columns[second] && rows[first] == rows[second]) {
          shared[first] = true;
          shared[second] = true;
        }
      }
    }
    for (std::size_t chaser = 1; chaser <= count; ++chaser) settle(chaser, shared[chaser]);
  } else {
    ChaserGrid occupied;
    bool allOnScreen = true;
    for (std::size_t chaser = 1; chaser <= count; ++chaser) {
      if (ChaserGrid::contains(columns[chaser], rows[chaser])) {
        occupied.add(columns[chaser], rows[chaser]);
      } else {
        allOnScreen = false;
      }
    }
    for (std::size_t chaser = 1; chaser <= count; ++chaser) {
      const bool onScreen = allOnScreen || ChaserGrid::contains(columns[chaser], rows[chaser]);
      settle(chaser,
             onScreen ? occupied.isShared(columns[chaser], rows[chaser]) : sharesCell(state, count, chaser));
    }
  }
  payForWrecks(state, wrecked);

  // Cleared wins over a Caught set above: the last pile-up on the player's cell clears the level.
  if (allWrecked != 0) state.playState = PlayState::Cleared;
}

}  // namespace zarnovik
