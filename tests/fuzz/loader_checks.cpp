/*
 * Runs the loaders on arbitrary bytes and reports the first broken rule as text. The file checks
 * empty the scratch folder, put the input where the loader looks for it, load, and compare the
 * disk with the input before anything is saved. Then they save, read back into a new object and
 * compare, and at the end make sure unreadable input still exists in a damaged copy. The table and
 * cipher checks work in memory. Init has to run first, and since all file checks share one folder,
 * they must run one after another within a process.
 */
#include "tests/fuzz/loader_checks.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "persistence/Asset.h"
#include "persistence/Json.h"
#include "persistence/PlayersDataController.h"

using namespace hs::persistence;

namespace loaderchecks {

namespace fs = std::filesystem;

namespace {

// Set by Init. Fresh deletes "Save" below it, and with an empty root that would be a folder in the
// working directory.
fs::path g_root;

// Binary mode keeps the bytes as they are. The stream is a temporary, so the file is written out
// and closed before the loader opens it.
void Put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A file that cannot be opened reads as empty text, so callers pass paths they have just found on
// disk.
std::string Get(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Empties the scratch folder between inputs.
void Fresh() {
    std::error_code ec;
    fs::remove_all(g_root / "Save", ec);
    fs::create_directories(g_root / "Save" / "FileData", ec);
}

// The input, if it is no longer at `file`, must be in a damaged copy beside it.
std::string KeptOrUnchanged(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    // Loading alone may not rewrite the file, so this has to be asked before the first save.
    if (fs::exists(file, ec)) {
        return Get(file) == bytes ? "" : "the loader changed " + file.filename().string();
    }
    for (auto& e : fs::directory_iterator(file.parent_path(), ec)) {
        std::string n = e.path().filename().string();
        // A starts-with test: whatever follows ".damaged-" is left open.
        if (n.rfind(file.filename().string() + ".damaged-", 0) == 0) {
            return Get(e.path()) == bytes ? "" : "the damaged copy differs from the input";
        }
    }
    return file.filename().string() + " vanished without a damaged copy";
}

// After the loader and a save: unless the input was a JSON value of the expected kind (whose
// members were read one by one), a damaged copy must still hold its bytes.
std::string NothingLost(const fs::path& file, const std::string& bytes, bool wantObject) {
    std::error_code ec;
    for (auto& e : fs::directory_iterator(file.parent_path(), ec)) {
        std::string n = e.path().filename().string();
        // A copy with other bytes is passed over here; one exact match among them is enough.
        if (n.rfind(file.filename().string() + ".damaged-", 0) == 0 && Get(e.path()) == bytes) return {};
    }
    auto j = hs::persistence::JsonText::Parse(bytes);
    // For settings, "[1]" is valid JSON but not an object, so it needs a damaged copy, while "{}"
    // does not.
    if (j && (wantObject ? j->is_object() : j->is_array())) return {};
    return "the unreadable " + file.filename().string() + " was overwritten without a damaged copy";
}

// A record loaded from anything saves and loads back to the same values.
template <class R>
std::string SameAfterSave(R& loaded, const std::function<void(R&)>& name) {
    if (!loaded.Save()) return "a loaded record could not be saved";
    R again;
    // A record that finds its file by name must be given the name before Load. An empty function
    // means there is none to set.
    if (name) name(again);
    again.Load();
    hs::JsonProblems p;
    // Compares the JSON forms, which spares a comparison for each record type; the problems
    // collected in `p` are not judged.
    if (again.ToJsonObject(&p) != loaded.ToJsonObject(&p)) return "saved and loaded again, the record differs";
    return {};
}

}  // namespace

void Init() {
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // The process id keeps fuzzers running side by side out of each other's files.
    g_root = base / ("hs_loader_checks_" + std::to_string(getpid()));
    // An earlier process with the same id may have left its folder behind.
    fs::remove_all(g_root);
    fs::create_directories(g_root);
    hs::Application::SetPersistentDataFolder(g_root.string());
    hs::Log::ClearSinks();
}

std::string CheckSettings(const std::string& bytes) {
    Fresh();
    const fs::path file = g_root / "Save" / "SettingData.json";
    Put(file, bytes);
    SettingData s;
    s.Load();
    // Must come before SameAfterSave, whose save writes the settings anew.
    if (std::string e = KeptOrUnchanged(file, bytes); !e.empty()) return e;
    if (s.需要存档) return "a loaded record is marked for saving";
    if (std::string e = SameAfterSave<SettingData>(s, {}); !e.empty()) return e;
    return NothingLost(file, bytes, true);
}

std::string CheckPlayerSave(const std::string& bytes) {
    Fresh();
    const std::string name = "20240101_000000.json";
    const fs::path file = g_root / "Save" / "FileData" / name;
    Put(file, bytes);
    PlayersSaveData p;
    p.FileName = name;
    p.Load();
    if (std::string e = KeptOrUnchanged(file, bytes); !e.empty()) return e;
    // The file's own FileName member is data: whatever it says, a save writes only in FileData.
    const std::string wrote = p.FileName;
    // There are three cases: a plain name must save and load back under that name, an empty one is
    // not saved at all, and for any other name Save has to refuse.
    if (!wrote.empty() && hs::persistence::SafeFile::IsPlainFileName(wrote)) {
        std::string e = SameAfterSave<PlayersSaveData>(p, [&](PlayersSaveData& r) { r.FileName = wrote; });
        if (!e.empty()) return e;
    } else if (!wrote.empty() && p.Save()) {
        return "a save under the name \"" + wrote + "\" was written";
    }
    std::error_code ec;
    // Init emptied the root and Fresh makes only "Save" in it, so any other entry was written by
    // the code under test.
    for (auto& e : fs::directory_iterator(g_root, ec))
        if (e.path().filename() != "Save") return "something was written outside Save: " + e.path().string();
    return NothingLost(file, bytes, true);
}

std::string CheckSaveList(const std::string& bytes) {
    Fresh();
    const fs::path list = g_root / "Save" / "FileData.json";
    Put(list, bytes);
    // The one save that exists, and so the only name the list may keep.
    Put(g_root / "Save" / "FileData" / "20240101_000000.json", "{}");
    for (存档模式 mode : {存档模式::无限模式, 存档模式::栏位模式}) {
        PlayersDataController c;
        c.模式 = mode;
        std::vector<std::string> entries = c.检查符合的存档();
        // Only the first mode meets the raw input; by the second the list has been saved once and
        // may rightly differ.
        if (mode == 存档模式::无限模式) {
            if (std::string e = KeptOrUnchanged(list, bytes); !e.empty()) return e;
        } else if (entries.size() != 6) {
            return "slot mode gave " + std::to_string(entries.size()) + " slots";
        }
        // Empty entries are allowed, as a slot may hold no save.
        for (auto& n : entries)
            if (!n.empty() && n != "20240101_000000.json") return "the list names \"" + n + "\", which is no save";
        c.所有存档 = entries;
        if (!c.保存存档列表()) return "the cleaned list could not be saved";
        std::vector<std::string> back;
        c.CheckArchives(back);
        if (back != c.所有存档) return "the list read back differs from the list written";
    }
    return NothingLost(list, bytes, false);
}

namespace {
// A small record with a whole number, a text and a list of numbers; ID is also the table's key.
struct Row {
    int32_t ID = 0;
    std::string Name;
    std::vector<float> Values;
    HS_FIELDS(Row, HS_FIELD(Row, ID), HS_FIELD(Row, Name), HS_FIELD(Row, Values))
};
}  // namespace

std::string CheckJsonTable(const std::string& bytes) {
    auto table = JsonExtensions::ParseTable<Row>(bytes, "ID", "fuzz");
    // Refusing the input is a valid outcome; only a table that was accepted is checked further.
    if (table) {
        std::vector<Row> rows;
        for (auto& [k, r] : *table) {
            if (k != r.ID) return "a row under the wrong key";
            rows.push_back(r);
        }
        auto again = JsonExtensions::ParseTable<Row>(JsonExtensions::ToJson(rows), "ID", "fuzz");
        // Only the number of rows is compared, not their values.
        if (!again || again->size() != table->size()) return "a table written out does not read back";
    }
    // Whatever comes back is fine; the call only has to return.
    auto any = Asset::CopyObject<std::vector<std::string>>(bytes);
    (void)any;
    return {};
}

std::string CheckCipher(const std::string& bytes) {
    CipherResult d = JsonExtensions::ConductDecryption(bytes);
    // True in both bad cases: ok with an error text, and failed without one.
    if (d.ok == !d.error.empty()) return "a result both ok and failed";
    // Here the same input serves as plain text, so any bytes, even none, must come back exactly.
    CipherResult e = JsonExtensions::ConductEncryption(bytes);
    if (!e.ok) return "enciphering failed: " + e.error;
    CipherResult back = JsonExtensions::ConductDecryption(e.text);
    if (!back.ok || back.text != bytes) return "deciphering the enciphered input did not give it back";
    return {};
}

}  // namespace loaderchecks
