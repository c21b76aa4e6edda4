// Checks the compiled message files against the protocol tables: files, messages and fields.
#include "MessageSchemaTable.h"

#include "login_server.pb.h"
#include "user_function.pb.h"
#include "user_guestbook.pb.h"
#include "user_guild.pb.h"
#include "user_loading.pb.h"
#include "user_wardata.pb.h"

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using namespace message_schema;

// Taking one descriptor per file links each generated file in, which registers it.
std::vector<const FileDescriptor*> messageFiles() {
    return {LOGIN::CheckVersion::descriptor()->file(),     FUNCTION::mUserChapter::descriptor()->file(),
            GUEST::AddGuestBook::descriptor()->file(),     GUILD::mUserGuild::descriptor()->file(),
            LOADING::mUserInfo::descriptor()->file(),      WAR::mGameWarData::descriptor()->file()};
}

void collect(const Descriptor* message, std::map<std::string, const Descriptor*>& out) {
    out[message->full_name()] = message;
    for (int i = 0; i < message->nested_type_count(); ++i) collect(message->nested_type(i), out);
}

std::map<std::string, const Descriptor*> compiledMessages() {
    std::map<std::string, const Descriptor*> all;
    for (const FileDescriptor* file : messageFiles()) {
        for (int i = 0; i < file->message_type_count(); ++i) collect(file->message_type(i), all);
    }
    return all;
}

Label labelOf(const FieldDescriptor& field) {
    switch (field.label()) {
    case FieldDescriptor::LABEL_REQUIRED: return kRequired;
    case FieldDescriptor::LABEL_OPTIONAL: return kOptional;
    case FieldDescriptor::LABEL_REPEATED: return kRepeated;
    }
    return kOptional;
}

// -1 for a type the schemas must not use, so that it never matches a row.
int kindOf(const FieldDescriptor& field) {
    switch (field.type()) {
    case FieldDescriptor::TYPE_INT32: return kInt32;
    case FieldDescriptor::TYPE_STRING: return kString;
    case FieldDescriptor::TYPE_MESSAGE: return kMessage;
    default: return -1;
    }
}

TEST(MessageSchema, FilesHaveTheirPackageAndMessageCounts) {
    const std::vector<const FileDescriptor*> files = messageFiles();
    ASSERT_EQ(files.size(), fileRows().size());
    for (size_t i = 0; i < files.size(); ++i) {
        const FileDescriptor& file = *files[i];
        const FileRow& row = fileRows()[i];
        SCOPED_TRACE(row.file);
        EXPECT_EQ(file.name(), row.file);
        EXPECT_EQ(file.package(), row.package);
        EXPECT_EQ(file.syntax(), FileDescriptor::SYNTAX_PROTO2);
        EXPECT_EQ(file.message_type_count(), row.topLevel);
        int nested = 0;
        for (int m = 0; m < file.message_type_count(); ++m) {
            const Descriptor& top = *file.message_type(m);
            nested += top.nested_type_count();
            for (int n = 0; n < top.nested_type_count(); ++n) EXPECT_EQ(top.nested_type(n)->nested_type_count(), 0);
        }
        EXPECT_EQ(nested, row.nested);
        // The schemas are plain messages: nothing that would change the wire or the classes.
        EXPECT_EQ(file.dependency_count(), 0);
        EXPECT_EQ(file.enum_type_count(), 0);
        EXPECT_EQ(file.service_count(), 0);
        EXPECT_EQ(file.extension_count(), 0);
        EXPECT_EQ(file.options().ByteSizeLong(), 0u);
    }
}

// Guards the table itself: its sums are the totals the protocol states for the six files.
TEST(MessageSchema, TableMatchesTheStatedTotals) {
    std::map<std::pair<Label, Kind>, int> counts;
    for (const FieldRow& row : fieldRows()) ++counts[{row.label, row.kind}];
    EXPECT_EQ((counts[{kRequired, kInt32}]), 74);
    EXPECT_EQ((counts[{kRequired, kString}]), 17);
    EXPECT_EQ((counts[{kOptional, kInt32}]), 305);
    EXPECT_EQ((counts[{kOptional, kString}]), 65);
    EXPECT_EQ((counts[{kRepeated, kMessage}]), 39);
    EXPECT_EQ(fieldRows().size(), 500u);

    int messages = 0;
    for (const FileRow& file : fileRows()) messages += file.topLevel + file.nested;
    EXPECT_EQ(messages, 96);
}

TEST(MessageSchema, EveryMessageHasExactlyTheFieldsOfTheTable) {
    std::map<std::string, std::vector<const FieldRow*>> expected;
    for (const FieldRow& row : fieldRows()) expected[row.message].push_back(&row);
    const std::map<std::string, const Descriptor*> compiled = compiledMessages();

    std::set<std::string> expectedNames, compiledNames;
    for (const auto& [name, rows] : expected) expectedNames.insert(name);
    for (const auto& [name, descriptor] : compiled) compiledNames.insert(name);
    EXPECT_EQ(compiledNames, expectedNames);

    for (const auto& [name, rows] : expected) {
        const auto found = compiled.find(name);
        if (found == compiled.end()) continue;
        const Descriptor& message = *found->second;
        SCOPED_TRACE(name);
        EXPECT_EQ(message.field_count(), static_cast<int>(rows.size()));
        EXPECT_EQ(message.oneof_decl_count(), 0);
        EXPECT_EQ(message.extension_range_count(), 0);
        for (const FieldRow* row : rows) {
            SCOPED_TRACE(row->field);
            const FieldDescriptor* field = message.FindFieldByName(row->field);
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->number(), row->number);
            // Declaration order follows the numbers without gaps.
            EXPECT_EQ(field->index() + 1, row->number);
            EXPECT_EQ(labelOf(*field), row->label);
            EXPECT_EQ(kindOf(*field), row->kind);
            const std::string rowType = field->message_type() ? field->message_type()->full_name() : "";
            EXPECT_EQ(rowType, row->rowType);
            EXPECT_FALSE(field->has_default_value());
            EXPECT_FALSE(field->is_packed());
        }
    }
}

// Game code reaches fields through these generated names; a renamed field breaks the build here.
TEST(MessageSchema, GeneratedNamesAreTheOnesGameCodeUses) {
    EXPECT_EQ(LOGIN::UserLogin::kUdidFieldNumber, 9);
    EXPECT_EQ(FUNCTION::mUserMessage_userMessage::kDeleteFieldNumber, 7);
    EXPECT_EQ(LOADING::mUserPets_userPets::descriptor()->full_name(), "LOADING.mUserPets.userPets");
    EXPECT_EQ(GUILD::mArenaRankingRewards_RankingRewardsList::descriptor()->field_count(), 3);
    EXPECT_EQ(GUILD::mGuildHelperRanking_RankingRewardsList::descriptor()->field_count(), 5);

    FUNCTION::mUserMessage_userMessage mail;
    EXPECT_FALSE(mail.has_delete_());
    mail.set_delete_(1);
    EXPECT_TRUE(mail.has_delete_());
    EXPECT_EQ(mail.delete_(), 1);
    mail.clear_delete_();
    EXPECT_EQ(mail.delete_(), 0);
}

}  // namespace
