/*
 * Manages the parameter slots of a pooled event: Init overwrites them without giving anything
 * back, so ReleaseParam has to run before a record is reused.
 */
#include "core/event_item.h"

void EventItem::Init() {
    handle = nullptr;
    for (ParamItem*& p : params) p = nullptr;
    count = 0;
    delay = 0;
    file[0] = '\0';
    line = 0;
    id = 0;
}

bool EventItem::PushParam(ParamItem* p) {
    if (count >= kMaxParams) return false;
    params[count] = p;
    ++count;
    return true;
}

ParamItem* EventItem::GetParam(unsigned index) const {
    if (index >= (unsigned)kMaxParams || params[index] == nullptr) return ParamItem::GetNil();
    return params[index];
}

void EventItem::ReleaseParam() {
    ParamItemConstructor* maker = ParamItemConstructor::GetSingleton();
    // All slots are visited, because a null one can lie among the counted ones.
    for (ParamItem*& p : params) {
        if (p != nullptr) maker->ReleaseItem(p);
        p = nullptr;
    }
    count = 0;
}
