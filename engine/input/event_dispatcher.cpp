#include "engine/input/event_dispatcher.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine {

EventDispatcher::~EventDispatcher() {
    for (auto& [id, list] : listeners_)
        for (EventListener* l : list) l->release();
    for (EventListener* l : pendingAdds_) l->release();
    for (auto& [id, t] : touches_) t->release();
}

void EventDispatcher::add(EventListener* listener) {
    listener->retain();
    listener->registered_ = true;
    listener->paused_ = false;
    listener->seq_ = nextSeq_++;
    if (depth_ > 0) {
        pendingAdds_.push_back(listener);
    } else {
        listeners_[listener->listenerId_].push_back(listener);
    }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->registered_) {
        logf(LogLevel::Error, "EventDispatcher: listener is already registered");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    add(listener);
    // A node that is not running holds its listeners until it enters.
    if (!node->isRunning()) listener->paused_ = true;
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    if (listener->registered_) {
        logf(LogLevel::Error, "EventDispatcher: listener is already registered");
        return;
    }
    if (priority == 0) {
        logf(LogLevel::Error, "EventDispatcher: fixed priority 0 is reserved for scene-graph listeners");
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    add(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* l = EventListenerCustom::create(name, std::move(callback));
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    listener->registered_ = false;
    for (auto& [id, claim] : claims_)
        claim.erase(std::remove(claim.begin(), claim.end(), listener), claim.end());
    if (depth_ > 0) {
        dirty_ = true;
        return;
    }
    auto pending = std::find(pendingAdds_.begin(), pendingAdds_.end(), listener);
    if (pending != pendingAdds_.end()) {
        pendingAdds_.erase(pending);
        listener->release();
        return;
    }
    auto it = listeners_.find(listener->listenerId_);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    auto pos = std::find(list.begin(), list.end(), listener);
    if (pos != list.end()) {
        list.erase(pos);
        listener->release();
    }
}

namespace {
void collectNodes(Node* node, bool recursive, std::vector<Node*>& out) {
    out.push_back(node);
    if (recursive)
        for (Node* c : node->getChildren()) collectNodes(c, true, out);
}

// The node alone, or the node and its subtree. Nodes enter, leave and go away all the time and
// ask for themselves alone: that needs no list of nodes.
class TargetNodes {
public:
    TargetNodes(Node* node, bool recursive) : node_(node), recursive_(recursive) {
        if (recursive_) collectNodes(node, true, nodes_);
    }
    bool holds(const Node* n) const {
        return recursive_ ? std::find(nodes_.begin(), nodes_.end(), n) != nodes_.end() : n == node_;
    }

private:
    Node* node_;
    bool recursive_;
    std::vector<Node*> nodes_;
};
}  // namespace

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    TargetNodes nodes(node, recursive);
    std::vector<EventListener*> doomed;
    for (auto& [id, list] : listeners_)
        for (EventListener* l : list)
            if (l->registered_ && nodes.holds(l->node_)) doomed.push_back(l);
    for (EventListener* l : pendingAdds_)
        if (l->registered_ && nodes.holds(l->node_)) doomed.push_back(l);
    for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    std::vector<EventListener*> doomed;
    auto it = listeners_.find(name);
    if (it != listeners_.end())
        for (EventListener* l : it->second)
            if (l->type_ == EventListener::Type::CUSTOM) doomed.push_back(l);
    for (EventListener* l : pendingAdds_)
        if (l->listenerId_ == name && l->type_ == EventListener::Type::CUSTOM) doomed.push_back(l);
    for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    std::vector<EventListener*> doomed;
    for (auto& [id, list] : listeners_)
        for (EventListener* l : list)
            if (l->type_ == type) doomed.push_back(l);
    for (EventListener* l : pendingAdds_)
        if (l->type_ == type) doomed.push_back(l);
    for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> doomed;
    for (auto& [id, list] : listeners_)
        for (EventListener* l : list) doomed.push_back(l);
    for (EventListener* l : pendingAdds_) doomed.push_back(l);
    for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    TargetNodes nodes(node, recursive);
    for (auto& [id, list] : listeners_)
        for (EventListener* l : list)
            if (nodes.holds(l->node_)) l->paused_ = true;
    for (EventListener* l : pendingAdds_)
        if (nodes.holds(l->node_)) l->paused_ = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    TargetNodes nodes(node, recursive);
    for (auto& [id, list] : listeners_)
        for (EventListener* l : list)
            if (nodes.holds(l->node_)) l->paused_ = false;
    for (EventListener* l : pendingAdds_)
        if (nodes.holds(l->node_)) l->paused_ = false;
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    if (!listener || listener->node_ || fixedPriority == 0) return;
    listener->fixedPriority_ = fixedPriority;
}

bool EventDispatcher::hasEventListener(const std::string& id) const {
    auto it = listeners_.find(id);
    if (it != listeners_.end())
        for (EventListener* l : it->second)
            if (l->registered_) return true;
    for (EventListener* l : pendingAdds_)
        if (l->registered_ && l->listenerId_ == id) return true;
    return false;
}

std::size_t EventDispatcher::listenerCount() const {
    std::size_t n = 0;
    for (auto& [id, list] : listeners_)
        for (EventListener* l : list)
            if (l->registered_) ++n;
    for (EventListener* l : pendingAdds_)
        if (l->registered_) ++n;
    return n;
}

bool EventDispatcher::eligible(EventListener* l) const {
    if (!l->registered_ || !l->enabled_ || l->paused_) return false;
    return !l->node_ || l->node_->isRunning();
}

std::vector<EventListener*> EventDispatcher::ordered(const std::string& id) {
    std::vector<EventListener*> result;
    auto it = listeners_.find(id);
    if (it == listeners_.end()) return result;
    std::vector<EventListener*> neg, graph, pos;
    for (EventListener* l : it->second) {
        if (!l->registered_) continue;
        if (l->node_) {
            graph.push_back(l);
        } else if (l->fixedPriority_ < 0) {
            neg.push_back(l);
        } else {
            pos.push_back(l);
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->fixedPriority_ != b->fixedPriority_ ? a->fixedPriority_ < b->fixedPriority_
                                                      : a->seq_ < b->seq_;
    };
    std::stable_sort(neg.begin(), neg.end(), byPriority);
    std::stable_sort(pos.begin(), pos.end(), byPriority);
    result = neg;
    if (!graph.empty()) {
        // Paint order of the running scene: later means drawn on top.
        std::vector<Node*> paint;
        collectDrawOrder(Director::getInstance()->getRunningScene(), paint, false);
        std::map<const Node*, std::size_t> rank;
        for (std::size_t i = 0; i < paint.size(); ++i) rank[paint[i]] = i;
        std::vector<std::pair<std::size_t, EventListener*>> ranked;
        for (EventListener* l : graph) {
            auto r = rank.find(l->node_);
            if (r != rank.end()) ranked.emplace_back(r->second, l);
        }
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
            if (a.first != b.first) return a.first > b.first;
            return a.second->seq_ < b.second->seq_;
        });
        for (auto& [r, l] : ranked) result.push_back(l);
    }
    result.insert(result.end(), pos.begin(), pos.end());
    return result;
}

void EventDispatcher::tidy() {
    if (dirty_) {
        for (auto& [id, list] : listeners_) {
            for (auto it = list.begin(); it != list.end();) {
                if (!(*it)->registered_) {
                    (*it)->release();
                    it = list.erase(it);
                } else {
                    ++it;
                }
            }
        }
        dirty_ = false;
    }
    std::vector<EventListener*> adds;
    adds.swap(pendingAdds_);
    for (EventListener* l : adds) {
        if (l->registered_) {
            listeners_[l->listenerId_].push_back(l);
        } else {
            l->release();
        }
    }
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        if (it->second.empty()) {
            it = listeners_.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {
// Keeps a listener and its node alive while its callback runs.
struct Hold {
    EventListener* listener;
    Node* node;
    Hold(EventListener* l, Node* n) : listener(l), node(n) {
        listener->retain();
        if (node) node->retain();
    }
    ~Hold() {
        if (node) node->release();
        listener->release();
    }
};
}  // namespace

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !enabled_) return;
    if (event->getType() == Event::Type::TOUCH) {
        auto* te = static_cast<EventTouch*>(event);
        for (Touch* t : te->getTouches()) dispatchTouch(te, t);
        return;
    }
    std::string id;
    if (event->getType() == Event::Type::KEYBOARD) {
        id = EventListenerKeyboard::kListenerId;
    } else {
        id = static_cast<EventCustom*>(event)->getEventName();
    }
    event->retain();
    ++depth_;
    for (EventListener* l : ordered(id)) {
        if (!eligible(l)) continue;
        Hold hold(l, l->node_);
        event->currentTarget_ = l->node_;
        if (event->getType() == Event::Type::KEYBOARD) {
            auto* ke = static_cast<EventKeyboard*>(event);
            auto* kl = static_cast<EventListenerKeyboard*>(l);
            if (ke->isPressed()) {
                if (kl->onKeyPressed) kl->onKeyPressed(ke->getKeyCode(), event);
            } else {
                if (kl->onKeyReleased) kl->onKeyReleased(ke->getKeyCode(), event);
            }
        } else if (l->type_ == EventListener::Type::CUSTOM) {
            auto* cl = static_cast<EventListenerCustom*>(l);
            if (cl->onEvent) cl->onEvent(static_cast<EventCustom*>(event));
        }
        if (event->isStopped()) break;
    }
    event->currentTarget_ = nullptr;
    if (--depth_ == 0) tidy();
    event->release();
}

void EventDispatcher::dispatchTouch(EventTouch* event, Touch* touch) {
    event->retain();
    touch->retain();
    ++depth_;
    const int id = touch->getId();
    if (event->getEventCode() == EventTouch::EventCode::BEGAN) {
        claims_[id].clear();
        for (EventListener* l : ordered(EventListenerTouchOneByOne::kListenerId)) {
            if (!eligible(l)) continue;
            auto* tl = static_cast<EventListenerTouchOneByOne*>(l);
            if (!tl->onTouchBegan) continue;
            Hold hold(l, l->node_);
            event->currentTarget_ = l->node_;
            bool claimed = tl->onTouchBegan(touch, event);
            if (claimed && l->registered_) {
                claims_[id].push_back(l);
                if (tl->isSwallowTouches()) break;
            }
            if (event->isStopped()) break;
        }
    } else {
        std::vector<EventListener*> claimed = claims_[id];
        for (EventListener* l : claimed) {
            if (!eligible(l)) continue;
            auto* tl = static_cast<EventListenerTouchOneByOne*>(l);
            Hold hold(l, l->node_);
            event->currentTarget_ = l->node_;
            switch (event->getEventCode()) {
                case EventTouch::EventCode::MOVED:
                    if (tl->onTouchMoved) tl->onTouchMoved(touch, event);
                    break;
                case EventTouch::EventCode::ENDED:
                    if (tl->onTouchEnded) tl->onTouchEnded(touch, event);
                    break;
                case EventTouch::EventCode::CANCELLED:
                    if (tl->onTouchCancelled) tl->onTouchCancelled(touch, event);
                    break;
                case EventTouch::EventCode::BEGAN:
                    break;
            }
            if (event->isStopped() || tl->isSwallowTouches()) break;
        }
        if (event->getEventCode() == EventTouch::EventCode::ENDED ||
            event->getEventCode() == EventTouch::EventCode::CANCELLED)
            claims_.erase(id);
    }
    event->currentTarget_ = nullptr;
    if (--depth_ == 0) tidy();
    touch->release();
    event->release();
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    EventCustom* e = new EventCustom(name);
    e->setUserData(userData);
    dispatchEvent(e);
    e->release();
}

namespace {
void sendTouch(EventDispatcher* d, Touch* t, EventTouch::EventCode code) {
    EventTouch* e = new EventTouch();
    e->setEventCode(code);
    e->setTouches({t});
    d->dispatchEvent(e);
    e->release();
}
}  // namespace

bool EventDispatcher::touchBegan(int id, const Vec2& location) {
    auto it = touches_.find(id);
    if (it != touches_.end()) {
        // A new touch with the id of one still down: the old one is cancelled first.
        touchCancelled(id, location);
    }
    Touch* t = new Touch();
    t->setTouchInfo(id, location, true);
    touches_[id] = t;
    if (!enabled_) return false;
    sendTouch(this, t, EventTouch::EventCode::BEGAN);
    auto c = claims_.find(id);
    return c != claims_.end() && !c->second.empty();
}

void EventDispatcher::touchMoved(int id, const Vec2& location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    it->second->setTouchInfo(id, location, false);
    if (enabled_) sendTouch(this, it->second, EventTouch::EventCode::MOVED);
}

void EventDispatcher::touchEnded(int id, const Vec2& location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    Touch* t = it->second;
    touches_.erase(it);
    t->setTouchInfo(id, location, false);
    if (enabled_) sendTouch(this, t, EventTouch::EventCode::ENDED);
    claims_.erase(id);
    t->release();
}

void EventDispatcher::touchCancelled(int id, const Vec2& location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    Touch* t = it->second;
    touches_.erase(it);
    t->setTouchInfo(id, location, false);
    if (enabled_) sendTouch(this, t, EventTouch::EventCode::CANCELLED);
    claims_.erase(id);
    t->release();
}

void EventDispatcher::keyEvent(EventKeyboard::KeyCode code, bool pressed) {
    EventKeyboard* e = new EventKeyboard(code, pressed);
    dispatchEvent(e);
    e->release();
}

}  // namespace engine
