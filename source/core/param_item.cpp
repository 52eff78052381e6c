/*
 * Builds event parameters in pooled records: each one is taken, cleared of its last user's bytes,
 * typed and filled, and null comes back when the pool gives none.
 */
#include "core/param_item.h"

#include <cstdio>

ParamItem* ParamItem::GetNil() {
    static ParamItem* nil = new ParamItem();
    return nil;
}

ParamItemConstructor::ParamItemConstructor() {
    // Asking for the pool here registers it before this object, so ResetAll destroys it after.
    pool_ = ObjectPool<ParamItem>::GetSingleton();
    pool_->Init(128, true, true);
}

ParamItem* ParamItemConstructor::ConstructNumber(int type, double v) {
    ParamItem* p = pool_->GetObject();
    if (p == nullptr) return nullptr;
    p->clear();
    p->type = (unsigned char)type;
    if (type == 0) {
        int i = (int)v;
        std::memcpy(p->value, &i, sizeof(i));
    } else if (type == 1) {
        unsigned int u = (unsigned int)v;
        std::memcpy(p->value, &u, sizeof(u));
    } else {
        float f = (float)v;
        std::memcpy(p->value, &f, sizeof(f));
    }
    return p;
}

ParamItem* ParamItemConstructor::ConstructString(const char* text) {
    ParamItem* p = pool_->GetObject();
    if (p == nullptr) return nullptr;
    p->clear();
    p->type = ParamItem::TypeText;
    // A text over 63 characters is cut to leave room for the terminator; null text reads as empty.
    if (text != nullptr) std::snprintf(reinterpret_cast<char*>(p->value), sizeof(p->value), "%s", text);
    return p;
}

ParamItem* ParamItemConstructor::ConstructRaw(const void* bytes, size_t size) {
    // Checked before a record is taken, so a refusal keeps none.
    if (size > sizeof(ParamItem::value)) return nullptr;
    ParamItem* p = pool_->GetObject();
    if (p == nullptr) return nullptr;
    p->clear();
    p->type = ParamItem::TypeRaw;
    std::memcpy(p->value, bytes, size);
    return p;
}

void ParamItemConstructor::ReleaseItem(ParamItem* p) {
    if (p == nullptr) return;
    // Nulls only this local pointer; the caller must drop its own.
    pool_->ReleaseObject(p);
}
