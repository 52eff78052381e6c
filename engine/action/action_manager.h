#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs every node's actions, once per frame, in the order the nodes first got an
// action and then the order the actions were run. An action added during a pass
// first steps on the next pass. Removing actions takes effect at once, also from
// inside one of the target's own callbacks.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // paused applies when the target has no action yet.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Entry;
    Entry* find(const Node* target) const;
    void drop(Entry* e, std::size_t index);
    void dropEntryIfEmpty(Entry* e);
    // Keeps a finished entry (and its list's room) for the next target that gets an action.
    void recycle(Entry* e);
    void purge();

    using Index = std::map<const Node*, Entry*>;
    std::vector<Entry*> entries_;
    Index index_;
    std::vector<Action*> deferredActions_;
    std::vector<Entry*> deferredEntries_;
    // Nodes whose actions come and go every few frames (a frame effect, a hit number) would
    // otherwise make and free an entry and its index node every time: both are kept for reuse,
    // and so is the room of the lists purge() walks.
    std::vector<Entry*> spareEntries_;
    std::vector<Index::node_type> spareIndexNodes_;
    std::vector<Action*> releasing_;
    std::vector<Entry*> releasingEntries_;
    uint64_t pass_ = 0;
    int depth_ = 0;
};

}  // namespace engine
