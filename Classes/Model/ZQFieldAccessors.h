// The one-virtual-getter-and-setter-per-field pattern of the social and event records.
#pragma once

// Used with an X-macro list of (Type, Name, member, initial value): ZQ_FIELD_DECL in the public
// part writes `virtual Type getName() const` and `virtual void setName(Type)`, ZQ_FIELD_MEMBER
// in the private part the member with its initial value. Getters of texts return copies.
#define ZQ_FIELD_DECL(Type, Name, member, init)          \
    virtual Type get##Name() const { return _##member; } \
    virtual void set##Name(Type value) { _##member = std::move(value); }
#define ZQ_FIELD_MEMBER(Type, Name, member, init) Type _##member = init;
