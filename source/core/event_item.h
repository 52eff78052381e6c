#pragma once

#include "core/param_item.h"
#include "core/simple_array.h"

class CallbackItem;

// The handlers registered for one event identifier, in registration order.
struct EventHandle {
    unsigned int id = 0;
    SimpleArray<CallbackItem*> handlers;
    // Live handlers; entries removed while an event is being delivered are left as
    // null until the delivery ends.
    int live = 0;
    bool dirty = false;
};

// One queued event with up to seven parameters.
class EventItem {
public:
    static constexpr int kMaxParams = 7;

    void Init();
    // False (the parameter is not stored) when seven are stored already.
    bool PushParam(ParamItem* p);
    // The parameter in that slot, or the shared nil parameter.
    ParamItem* GetParam(unsigned index) const;
    const ParamItem& operator[](unsigned index) const { return *GetParam(index); }
    // Gives every stored parameter back to the parameter pool.
    void ReleaseParam();

    EventHandle* handle = nullptr;
    ParamItem* params[kMaxParams] = {};
    short count = 0;
    short delay = 0;
    char file[128] = {};
    int line = 0;
    // The identifier pushed; delivery goes to the handlers registered for it then.
    unsigned int id = 0;
};
