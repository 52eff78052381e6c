/*
 * Keeps one entry per node that has actions and steps them all in update(). While a pass runs
 * (depth_ above 0), removal only empties slots and marks entries, so the indexes the loops hold
 * stay valid; purge() does the real erasing and releasing when the outermost pass ends. Outside a
 * pass both happen at once. The manager holds one reference to each action it runs and one to each
 * node with an entry, and index_ finds the live entry of a node. Finished entries and index nodes
 * go to spare lists that addAction() takes from first.
 */
#include "engine/action/action_manager.h"

#include <algorithm>

#include "engine/action/action.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"

namespace engine {

// A removed entry has left index_ but stays in entries_, with its target still set and retained,
// until purge() or the end of dropEntryIfEmpty() takes it out.
struct ActionManager::Entry {
    Node* target = nullptr;
    std::vector<Action*> actions;  // null slots are actions removed during a pass
    bool paused = false;
    bool removed = false;
};

ActionManager::~ActionManager() {
    // Outside a pass this moves the live entries to spareEntries_, so the loop below deletes them
    // too.
    removeAllActions();
    for (Entry* e : spareEntries_) delete e;
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->managed_) {
        logf(LogLevel::Error, "runAction: the action is already running; run a clone() instead");
        return;
    }
    Entry* e = find(target);
    if (!e) {
        if (spareEntries_.empty()) {
            e = new Entry();
        } else {
            e = spareEntries_.back();
            spareEntries_.pop_back();
        }
        e->target = target;
        e->paused = paused;
        e->removed = false;
        // The entry keeps its node alive; the matching release comes when the entry is recycled.
        target->retain();
        entries_.push_back(e);
        if (spareIndexNodes_.empty()) {
            index_[target] = e;
        } else {
            // A map node taken out earlier can be given a new key and put back without allocating.
            Index::node_type node = std::move(spareIndexNodes_.back());
            spareIndexNodes_.pop_back();
            node.key() = target;
            node.mapped() = e;
            index_.insert(std::move(node));
        }
    }
    action->retain();
    action->managed_ = true;
    // update() raises pass_ before it steps anything. An action added during pass 7 gets 8 here
    // and is skipped until the next pass; one added between passes 7 and 8 also gets 8 and steps
    // in the coming one.
    action->firstPass_ = pass_ + 1;
    e->actions.push_back(action);
    // Started last, when the action is listed and marked as managed, so a start that calls back
    // into the manager finds it in place.
    action->startWithTarget(target);
}

// In a pass the slot becomes null and the release waits for purge(), because update() may be
// walking this list or be inside the action's own step(). Clearing managed_ first makes
// removeAction() ignore the action from here on.
void ActionManager::drop(Entry* e, std::size_t i) {
    Action* a = e->actions[i];
    if (!a) return;
    a->managed_ = false;
    if (depth_ > 0) {
        e->actions[i] = nullptr;
        a->stop();
        deferredActions_.push_back(a);
    } else {
        e->actions.erase(e->actions.begin() + static_cast<long>(i));
        a->stop();
        a->release();
    }
}

void ActionManager::dropEntryIfEmpty(Entry* e) {
    if (e->removed) return;
    for (Action* a : e->actions)
        if (a) return;
    // Out of the index at once, even in a pass: if the same node gets an action later in that
    // pass, addAction() makes a fresh entry at the end of the list instead of reviving this one.
    e->removed = true;
    if (Index::node_type node = index_.extract(e->target)) spareIndexNodes_.push_back(std::move(node));
    if (depth_ > 0) {
        deferredEntries_.push_back(e);
    } else {
        entries_.erase(std::find(entries_.begin(), entries_.end(), e));
        // recycle() clears the target, so it is read first. The release comes last because it may
        // destroy the node, and by then the manager's lists are consistent again.
        Node* t = e->target;
        recycle(e);
        t->release();
    }
}

void ActionManager::recycle(Entry* e) {
    e->target = nullptr;
    e->actions.clear();
    spareEntries_.push_back(e);
}

void ActionManager::removeAllActions() {
    // Works on a copy, since removing a target's actions can erase from entries_. If an entry is
    // recycled on the way its target is null, for which find() returns nothing.
    std::vector<Entry*> all;
    for (Entry* e : entries_)
        if (!e->removed) all.push_back(e);
    for (Entry* e : all) removeAllActionsFromTarget(e->target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    // Index by index from the back; drop() may erase when not in a pass.
    for (std::size_t i = e->actions.size(); i-- > 0;) drop(e, i);
    dropEntryIfEmpty(e);
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->managed_) return;
    // stop() clears the target but not the original target, so the latter is the key to look up
    // by.
    Entry* e = find(action->getOriginalTarget());
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] == action) {
            drop(e, i);
            dropEntryIfEmpty(e);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    // INVALID_TAG is what untagged actions carry, so searching for it would match them.
    if (tag == Action::INVALID_TAG) return;
    Entry* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            drop(e, i);
            break;
        }
    }
    dropEntryIfEmpty(e);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;
    Entry* e = find(target);
    if (!e) return;
    for (std::size_t i = e->actions.size(); i-- > 0;)
        if (e->actions[i] && e->actions[i]->getTag() == tag) drop(e, i);
    dropEntryIfEmpty(e);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::INVALID_TAG) return nullptr;
    Entry* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    return static_cast<std::size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (Entry* e : entries_)
        if (!e->removed) n += getNumberOfRunningActionsInTarget(e->target);
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    // Does nothing for a node without an entry; for such a node the paused argument of addAction()
    // decides.
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Entry* e = find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    ++pass_;
    ++depth_;
    // Entries added during the pass are appended and hold only actions of the next pass.
    const std::size_t entryCount = entries_.size();
    for (std::size_t ei = 0; ei < entryCount; ++ei) {
        Entry* e = entries_[ei];
        if (e->removed) continue;
        Node* target = e->target;
        target->retain();
        for (std::size_t i = 0; i < e->actions.size(); ++i) {
            // Checked before each action, since the step before may have paused the node or
            // removed its last action.
            if (e->removed || e->paused) break;
            Action* a = e->actions[i];
            if (!a || a->firstPass_ > pass_) continue;
            a->retain();
            a->step(dt);
            // An action removed during its own step is no longer managed and must not be dropped a
            // second time.
            if (a->managed_ && a->isDone()) {
                // drop() stops it; look the slot up again, the list may have grown.
                for (std::size_t j = 0; j < e->actions.size(); ++j) {
                    if (e->actions[j] == a) {
                        drop(e, j);
                        break;
                    }
                }
                dropEntryIfEmpty(e);
            }
            a->release();
        }
        target->release();
    }
    --depth_;
    // An update() called from inside a step leaves the clean-up to the outer pass, whose loops
    // still use the lists.
    if (depth_ == 0) purge();
}

void ActionManager::purge() {
    for (Entry* e : entries_) {
        if (e->removed) continue;
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
    }
    // Releasing may free nodes that stop actions of their own: the lists are handed over first,
    // for empty ones with the room of the pass before.
    std::vector<Action*> actions;
    actions.swap(releasing_);
    actions.swap(deferredActions_);
    std::vector<Entry*> gone;
    gone.swap(releasingEntries_);
    gone.swap(deferredEntries_);
    if (!gone.empty()) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](Entry* e) { return e->removed; }),
                       entries_.end());
    }
    // From here on depth_ is 0 and the members are in order, so removals set off by these releases
    // take the immediate path without touching the two local lists.
    for (Action* a : actions) a->release();
    for (Entry* e : gone) {
        Node* t = e->target;
        recycle(e);
        t->release();
    }
    actions.clear();
    gone.clear();
    releasing_.swap(actions);
    releasingEntries_.swap(gone);
}

}  // namespace engine
