// The message schemas as the protocol tables give them, written out as data for the tests.
#pragma once

#include <span>

namespace message_schema {

enum Label { kRequired, kOptional, kRepeated };
enum Kind { kInt32, kString, kMessage };

// One declared field. `message` and `rowType` are full names ("LOGIN.CheckVersionReturn");
// `rowType` is empty for scalar fields.
struct FieldRow {
    const char* message;
    const char* field;
    int number;
    Label label;
    Kind kind;
    const char* rowType;
};

// One message file with its package and how many top-level and nested messages it declares.
struct FileRow {
    const char* file;
    const char* package;
    int topLevel;
    int nested;
};

// Every field of every message, grouped by message, fields by number.
std::span<const FieldRow> fieldRows();
std::span<const FileRow> fileRows();

}  // namespace message_schema
