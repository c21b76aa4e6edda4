// ZQ_RECORD_ACCESSORS / ZQ_RECORD_MEMBER: the virtual getter and setter pair and the member of one record field.
#pragma once

#include <utility>

// Use with an X-list of (Type, Name, member, initial value) rows: the pairs come out in list
// order, which is the order of the record's virtual slots. Getters return copies.
#define ZQ_RECORD_ACCESSORS(Type, Name, member, init)           \
    virtual Type get##Name() const { return _##member; }        \
    virtual void set##Name(Type value) { _##member = std::move(value); }
#define ZQ_RECORD_MEMBER(Type, Name, member, init) Type _##member = init;
