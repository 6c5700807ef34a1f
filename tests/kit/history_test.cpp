// The undo history on its own: steps of parts, spans and whole records, redo, the cap, and the
// undo and redo commands from the keyboard.
#include "kit_fixture.h"

#include "kit/history.h"
#include "platform/devices.h"
#include "platform/pc.h"

#include <random>

namespace {

// Two parts: a store that changes only in steps (recorded as spans) and a block that also moves
// between steps (recorded whole).
HistoryBytes store, block;
int redraws = 0;

void save_store(HistoryBytes& out) {
    out = store;
}
void load_store(const HistoryBytes& in) {
    store = in;
}
void save_block(HistoryBytes& out) {
    out = block;
}
void load_block(const HistoryBytes& in) {
    block = in;
}

constexpr HistoryPart test_parts[] = {{save_store, load_store, false},
                                      {save_block, load_block, true}};
constexpr uint32_t STORE = 1, BLOCK = 2;

class HistoryTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        store.assign(1000, 0);
        block.assign(100, 7);
        redraws = 0;
        history_setup(test_parts, 2, [] { redraws++; });
    }
    void TearDown() override {
        history_setup(nullptr, 0, nullptr);
        KitTest::TearDown();
    }
};

void step(uint32_t mask, void (*change)()) {
    history_begin(mask);
    change();
    history_end();
}

TEST_F(HistoryTest, StepsUndoneAndRedoneInOrder) {
    step(STORE, [] { store[10] = 1; });
    step(STORE | BLOCK, [] {
        store[500] = 2;
        block.assign(50, 9); // another size
    });
    step(BLOCK, [] { block[3] = 4; });
    EXPECT_EQ(history_undo_steps(), 3u);

    const HistoryBytes s3 = store, b3 = block;
    ASSERT_TRUE(history_undo());
    EXPECT_EQ(block.size(), 50u);
    EXPECT_EQ(block[3], 9);
    ASSERT_TRUE(history_undo());
    EXPECT_EQ(store[500], 0);
    EXPECT_EQ(block, HistoryBytes(100, 7));
    ASSERT_TRUE(history_undo());
    EXPECT_EQ(store, HistoryBytes(1000, 0));
    EXPECT_FALSE(history_undo());
    EXPECT_EQ(redraws, 3);

    for (int i = 0; i < 3; i++) ASSERT_TRUE(history_redo());
    EXPECT_FALSE(history_redo());
    EXPECT_EQ(store, s3);
    EXPECT_EQ(block, b3);
    EXPECT_EQ(redraws, 6);
}

TEST_F(HistoryTest, NothingChangedIsNoStepAndANewStepDropsRedo) {
    step(STORE | BLOCK, [] {});
    step(STORE, [] { store[1] = store[1]; });
    EXPECT_EQ(history_undo_steps(), 0u);

    step(STORE, [] { store[1] = 5; });
    step(STORE, [] { store[2] = 5; });
    ASSERT_TRUE(history_undo());
    EXPECT_EQ(history_redo_steps(), 1u);
    step(STORE, [] { store[3] = 5; });
    EXPECT_EQ(history_redo_steps(), 0u);
    EXPECT_FALSE(history_redo());
    EXPECT_EQ(store[2], 0);
}

TEST_F(HistoryTest, AnOpenStepWidensAndClosesBeforeUndo) {
    history_begin(STORE);
    store[7] = 1;
    history_begin(STORE | BLOCK); // the store's state before the step stays the one taken first
    block[0] = 1;
    store[8] = 1;
    ASSERT_TRUE(history_undo()); // closes the step, then undoes all of it
    EXPECT_EQ(store, HistoryBytes(1000, 0));
    EXPECT_EQ(block, HistoryBytes(100, 7));
}

TEST_F(HistoryTest, MovedBlockComesBackWholeAndAChangedStoreDropsTheHistory) {
    step(BLOCK, [] { block[5] = 1; });
    block.assign(100, 3); // the block moves: no step
    ASSERT_TRUE(history_undo());
    EXPECT_EQ(block, HistoryBytes(100, 7));
    ASSERT_TRUE(history_redo());
    EXPECT_EQ(block, HistoryBytes(100, 3)); // the state it was undone from

    // A span no longer fits a store changed outside the history: nothing is misapplied.
    step(STORE, [] { store[10] = 1; });
    store[900] = 9;
    EXPECT_FALSE(history_undo());
    EXPECT_EQ(store[10], 1);
    EXPECT_EQ(store[900], 9);
    EXPECT_EQ(history_undo_steps(), 0u);
}

TEST_F(HistoryTest, BoundedMemoryKeepsAtLeastAHundredOfTheLargestSteps) {
    std::mt19937 rng(5);
    store.assign(65535, 0);
    block.assign(65535, 0);
    history_setup(test_parts, 2, [] {});
    std::vector<HistoryBytes> stores;
    for (int i = 0; i < 220; i++) {
        stores.push_back(store);
        history_begin(STORE | BLOCK);
        for (uint8_t& b : store) b = static_cast<uint8_t>(rng());
        for (uint8_t& b : block) b = static_cast<uint8_t>(rng());
        history_end();
        EXPECT_LE(history_bytes(), HISTORY_CAP);
    }
    const std::size_t kept = history_undo_steps();
    EXPECT_GE(kept, 100u);
    EXPECT_LT(kept, 220u); // the oldest went
    for (std::size_t i = 0; i < kept; i++) ASSERT_TRUE(history_undo());
    EXPECT_FALSE(history_undo());
    EXPECT_EQ(store, stores[220 - kept]);
    EXPECT_LE(history_bytes(), HISTORY_CAP);

    // Small steps take little: a thousand one-byte changes of the store.
    history_setup(test_parts, 2, [] {});
    for (int i = 0; i < 1000; i++) step(STORE, [] { store[100]++; });
    EXPECT_EQ(history_undo_steps(), 1000u);
    EXPECT_LT(history_bytes(), 1000u * 200);
}

TEST_F(HistoryTest, KeysUndoAndRedo) {
    step(STORE, [] { store[1] = 1; });
    step(STORE, [] { store[2] = 2; });
    press("CTRL+Z");
    press("CTRL+Z");
    press("CTRL+SHIFT+Z");
    EXPECT_FALSE(key_queued()); // nothing reaches the BIOS queue
    for (int i = 0; i < 3; i++) history_command();
    EXPECT_EQ(store[1], 1);
    EXPECT_EQ(store[2], 0);
    press("CTRL+Y");
    history_command();
    EXPECT_EQ(store[2], 2);
    history_command(); // nothing waits
    EXPECT_EQ(redraws, 4);
}

} // namespace
