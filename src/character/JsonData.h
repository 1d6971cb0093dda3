// JsonData: the game's file store. Writes a plain record (any type with Fields and a default
// constructor) as pretty-printed JSON and reads it back; no cache, and no state but the count of
// failed saves.
//
// Files are replaced atomically through the engine's file writer, so an interrupted save leaves
// the previous file. A file that exists but cannot be read as the record is moved aside to
// "<file>.corrupt" (then "<file>.corrupt-2", ...: the next save must not destroy what may still
// be recovered) and the reader
// gets a fresh record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Files.h"
#include "platform/data/Json.h"

class JsonData {
public:
    // Appends ".json" unless the path already contains that text anywhere; writes the record.
    // False (with an error line) when nothing was written; the old file is then untouched.
    template <class T>
    static bool Save(const std::string& path, const T* record) {
        const std::string full = WithExtension(path);
        if (!record) {
            LogNullData();
            return false;
        }
        return WriteText(full, dressup::ToJsonText(*record));
    }
    template <class T>
    static bool Save(const std::string& path, const T& record) { return Save(path, &record); }
    template <class T>
    static bool Save(const std::string& folder, const std::string& fileName, const T* record) {
        return Save(Join(folder, fileName), record);
    }
    template <class T>
    static bool Save(const std::string& folder, const std::string& fileName, const T& record) {
        return Save(Join(folder, fileName), &record);
    }

    // The record at the path (".json" appended unless contained); a fresh record when the file
    // is missing (silently) or unusable (error line, file kept aside). A file of which only some
    // members are wrong or damaged gives the members that read (the others keep their defaults;
    // a bad list element stays in place as a default one), is kept aside as it was, with one
    // error line naming what was dropped, and the record that read is saved in its place.
    template <class T>
    static T LoadFile(const std::string& path) {
        const std::string full = WithExtension(path);
        T record = CreateEmptyInstance<T>();
        std::optional<std::string> text = ReadText(full);
        if (!text) return record;
        dressup::JsonReadContext ctx;
        dressup::ordered_json doc;
        if (!Parse(*text, doc, ctx)) {
            KeepAside(full, Describe(ctx), false);
            return record;
        }
        T read = CreateEmptyInstance<T>();
        if (dressup::FromJson(doc, read, ctx) && ctx.ok()) return read;
        // A list element that did not read stays as a default one; a record that has no use
        // for such placeholders drops them (DropUnread beside its type).
        if constexpr (requires { DropUnread(read); }) DropUnread(read);
        const std::string readText = dressup::ToJsonText(read);
        if (readText == dressup::ToJsonText(record)) {  // nothing of the record was in it
            KeepAside(full, Describe(ctx), false);
            return record;
        }
        // What read goes back in place of the file set aside, so the next run has it too.
        if (KeepAside(full, Describe(ctx), true)) WriteText(full, readText);
        return read;
    }
    template <class T>
    static T LoadFile(const std::string& folder, const std::string& fileName) {
        const std::string full = Join(folder, fileName.find(kExtension) == std::string::npos ? fileName + kExtension : fileName);
        if (!FileExistsForLoad(full)) LogCannotLoad(full);
        return LoadFile<T>(full);
    }

    // Full paths of the files directly in the folder; nothing (and an error line) when it is missing.
    static std::optional<std::vector<std::string>> GetAllFiles(const std::string& folder);
    // Full paths of the folders directly in it; nothing (and an error line) when it cannot be listed.
    static std::optional<std::vector<std::string>> GetAllDirectories(const std::string& folder);
    static JsonData InitSaver() { return JsonData(); }
    // Saves of this process that wrote nothing for a record given (path refused, folder or
    // write failure): a run without a window that lost one exits with 3.
    static int FailedSaves();

    // True when `name` can be one part of a path inside the data folder: not empty, no "/" or
    // "\", not "." or "..", no drive letter. A refused name is logged with `what` it names.
    static bool IsSafeName(const std::string& name, const std::string& what);

    // Names read from a file, for a log line: the first few, each quoted and cut short
    // ("Hat_9", "", "xxxx..." (500000 characters)), and how many more.
    static std::string QuoteNames(const std::vector<std::string>& names);

    static constexpr const char* kExtension = ".json";
    // Larger files are set aside unread.
    static constexpr std::uint64_t kMaxFileBytes = dressup::Files::kMaxDataFileBytes;

private:
    template <class T>
    static T CreateEmptyInstance() { return T(); }

    static std::string WithExtension(const std::string& path);
    static std::string Join(const std::string& folder, const std::string& fileName);
    static bool WriteText(const std::string& fullPath, const std::string& text);
    static std::optional<std::string> ReadText(const std::string& fullPath);
    static bool FileExistsForLoad(const std::string& fullPath);
    // `partly`: the members that read are used (and the line says so). True when it was moved.
    static bool KeepAside(const std::string& fullPath, const std::string& reason, bool partly);
    // The text as JSON, damaged values dropped and reported in `ctx`; false when it is not JSON.
    static bool Parse(const std::string& text, dressup::ordered_json& out, dressup::JsonReadContext& ctx);
    // The issues in one line, the first few named.
    static std::string Describe(const dressup::JsonReadContext& ctx);
    static void LogNullData();
    static void LogCannotLoad(const std::string& fullPath);
};
