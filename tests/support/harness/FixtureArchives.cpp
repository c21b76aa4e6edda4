// Fixture writers for property lists and for zip and 7z archives (libarchive), hostile names included.
#include "support/harness/XmlText.h"
#include "support/harness/FixtureTree.h"

#include "engine/files/FileUtils.h"

#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace engine::test {
namespace {


void emit(const Value& v, std::string& out) {
    switch (v.getType()) {
    case Value::Type::NONE: out += "<string></string>"; break;
    case Value::Type::BOOLEAN: out += v.asBool() ? "<true/>" : "<false/>"; break;
    case Value::Type::INTEGER: out += "<integer>" + v.asString() + "</integer>"; break;
    case Value::Type::FLOAT:
    case Value::Type::DOUBLE: out += "<real>" + v.asString() + "</real>"; break;
    case Value::Type::STRING: out += "<string>" + xmlEscaped(v.asString()) + "</string>"; break;
    case Value::Type::VECTOR:
        out += "<array>";
        for (const Value& item : v.asValueVector()) emit(item, out);
        out += "</array>";
        break;
    case Value::Type::MAP:
        out += "<dict>";
        for (const auto& [key, item] : v.asValueMap()) {
            out += "<key>" + xmlEscaped(key) + "</key>";
            emit(item, out);
        }
        out += "</dict>";
        break;
    }
}

struct WriterFree {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryFree {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

void check(archive* a, int rc, const std::string& what) {
    if (rc < ARCHIVE_WARN) {
        const char* why = archive_error_string(a);
        throw std::runtime_error("fixture: " + what + ": " + (why ? why : "libarchive error"));
    }
}

void writeArchive(archive* a, const std::string& full, const std::vector<FixtureTree::ArchiveEntry>& entries) {
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    check(a, archive_write_open_filename(a, full.c_str()), "cannot open " + full);
    for (const auto& entry : entries) {
        std::unique_ptr<archive_entry, EntryFree> e(archive_entry_new());
        archive_entry_copy_pathname(e.get(), entry.name.c_str());
        archive_entry_set_mtime(e.get(), 1704067200, 0);
        if (!entry.linkTarget.empty()) {
            archive_entry_set_filetype(e.get(), AE_IFLNK);
            archive_entry_set_perm(e.get(), 0777);
            archive_entry_copy_symlink(e.get(), entry.linkTarget.c_str());
        } else if (entry.isDir) {
            archive_entry_set_filetype(e.get(), AE_IFDIR);
            archive_entry_set_perm(e.get(), 0755);
        } else {
            archive_entry_set_filetype(e.get(), AE_IFREG);
            archive_entry_set_perm(e.get(), 0644);
            archive_entry_set_size(e.get(), static_cast<la_int64_t>(entry.bytes.size()));
        }
        check(a, archive_write_header(a, e.get()), "entry \"" + entry.name + "\"");
        if (entry.linkTarget.empty() && !entry.isDir && !entry.bytes.empty()) {
            if (archive_write_data(a, entry.bytes.data(), entry.bytes.size()) != static_cast<la_ssize_t>(entry.bytes.size())) {
                check(a, ARCHIVE_FATAL, "data of \"" + entry.name + "\"");
            }
        }
    }
    check(a, archive_write_close(a), "cannot finish " + full);
}

} // namespace

std::string FixtureTree::plist(const std::string& relative, const ValueMap& root, Where where) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">";
    emit(Value(root), out);
    out += "</plist>\n";
    return file(relative, out, where);
}

std::string FixtureTree::zip(const std::string& relative, const std::vector<ArchiveEntry>& entries,
                             const std::optional<std::string>& password, Where where, ZipCipher cipher) {
    const std::string full = path(relative, where);
    std::unique_ptr<archive, WriterFree> a(archive_write_new());
    check(a.get(), archive_write_set_format_zip(a.get()), "zip format");
    if (password) {
        check(a.get(),
              archive_write_set_options(a.get(), cipher == ZipCipher::Aes256 ? "zip:encryption=aes256" : "zip:encryption=zipcrypt"),
              "zip encryption");
        check(a.get(), archive_write_set_passphrase(a.get(), password->c_str()), "zip password");
    }
    writeArchive(a.get(), full, entries);
    FileUtils::getInstance()->filesChanged();  // as FixtureTree::file
    return full;
}

std::string FixtureTree::sevenZip(const std::string& relative, const std::vector<ArchiveEntry>& entries,
                                  SevenZipMethod method, Where where) {
    const std::string full = path(relative, where);
    std::unique_ptr<archive, WriterFree> a(archive_write_new());
    check(a.get(), archive_write_set_format_7zip(a.get()), "7z format");
    check(a.get(),
          archive_write_set_options(a.get(), method == SevenZipMethod::LZMA ? "7zip:compression=lzma1" : "7zip:compression=lzma2"),
          "7z method");
    writeArchive(a.get(), full, entries);
    FileUtils::getInstance()->filesChanged();  // as FixtureTree::file
    return full;
}

} // namespace engine::test
