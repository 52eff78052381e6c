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
    void purge();

    std::vector<Entry*> entries_;
    std::map<const Node*, Entry*> index_;
    std::vector<Action*> deferredActions_;
    std::vector<Entry*> deferredEntries_;
    uint64_t pass_ = 0;
    int depth_ = 0;
};

}  // namespace engine
