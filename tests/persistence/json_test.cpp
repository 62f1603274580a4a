// JSON files and tables, digests and the content cipher, and web requests that fail.
#include <chrono>
#include <thread>

#include "engine/core/core.h"
#include "persistence/Asset.h"
#include "persistence/Json.h"
#include "tests/persistence/persistence_fixture.h"

using namespace hs;
using namespace hs::persistence;
using namespace persistencetest;

namespace {

// Checks JSON conversion, lists and tables kept in files, MD5 digests, the content cipher, web
// requests and the map file. Row is the two-field record used for conversions; HS_FIELDS names its
// fields for them. JsonTest takes a data folder and a captured log from its fixture, so a case
// writes files there, calls Asset or Json, then compares bytes, values and log counts. Requester
// awaits a request inside a routine, which moves on as the test steps engine frames by hand. The
// cipher key and the working directory are shared by the whole process, so the cases that change
// them restore them.
struct Row {
    int32_t ID = 0;
    std::string Name;
    HS_FIELDS(Row, HS_FIELD(Row, ID), HS_FIELD(Row, Name))
};

class JsonTest : public PersistenceTest {};

TEST_F(JsonTest, JsonFilesKeepChineseReadableAndEscapesStayCorrect) {
    // The second string holds a literal backslash followed by u0041. The file must double that
    // backslash, or reading it back would turn the six characters into the letter A.
    ASSERT_TRUE(Asset::ToJsonFile(std::vector<std::string>{"新存档", "a\"b\\u0041", "\x01"}, "Save", "l.json", ""));
    EXPECT_EQ(ReadBytes(data->Save("l.json")), R"(["新存档","a\"b\\u0041","\u0001"])");
    auto back = Asset::LoadJsonList<std::string>("Save", "l.json", "");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (std::vector<std::string>{"新存档", "a\"b\\u0041", "\x01"}));
    // An empty list is still written as an array, so the file holds [] rather than null or
    // nothing.
    ASSERT_TRUE(Asset::ToJsonFile(std::vector<std::string>{}, "Save", "e.json", ""));
    EXPECT_EQ(ReadBytes(data->Save("e.json")), "[]");
    EXPECT_EQ(Asset::ConversionJson(Row{3, "高度"}), R"({"ID":3,"Name":"高度"})");
    EXPECT_EQ(Json::ToJson(Row{3, "高度"}), R"({"ID":3,"Name":"\u9ad8\u5ea6"})");
    EXPECT_EQ(Json::ToObject<Row>(R"({"ID":3,"Name":"\u9ad8\u5ea6"})")->Name, "高度");
}

// The parser builds members its own way (so an object of many members costs no more per member
// than a small one): it must give what the library's own parser gives, order and repeated keys
// included, and the library's message for bad text.
TEST_F(JsonTest, ParsingGivesWhatTheLibraryGives) {
    std::string wide = "{";
    // Taking i % 30 makes k0 to k9 appear twice, first with 0 to 9 and then with 30 to 39. The
    // result for k0 is therefore 0 or 30, depending on which repeat survives, and must match the
    // library's choice.
    for (int i = 0; i < 40; ++i)
        wide += (i ? "," : "") + std::string("\"k") + std::to_string(i % 30) + "\":" + std::to_string(i);
    wide += ",\"nested\":{\"a\":[1,{\"b\":2,\"b\":3}]}}";
    const std::vector<std::string> good = {
        "{}",
        "[]",
        "null",
        "true",
        "-0",
        "7",
        "18446744073709551615",
        "-9223372036854775808",
        "1.5e300",
        "\"\\u9ad8\"",
        R"({"b": 1, "a": 2, "b": 3})",
        R"([{"ID": 7, "Name": "a"}, [], {}, [[null]], "x\"y"])",
        " \n{\"显示Log\": false}\t",
        wide,
    };
    for (const std::string& text : good) {
        std::string error;
        auto ours = JsonText::Parse(text, &error);
        ASSERT_TRUE(ours) << text << ": " << error;
        const json theirs = json::parse(text);
        // Comparing dumped text rather than values makes member order and the written form of
        // numbers count too.
        EXPECT_EQ(ours->dump(), theirs.dump()) << text;
    }
    // These cover empty and cut-off text, a missing colon, a trailing comma, a second value after
    // the first, a byte that is not UTF-8, and a leading zero.
    for (const std::string text : {"", "{", "{\"a\" 1}", "[1,]", "{\"a\":1}{\"b\":2}", "\"\xff\"", "01"}) {
        std::string error;
        EXPECT_FALSE(JsonText::Parse(text, &error)) << text;
        // The library must reject the text as well. If it accepts it, the case is reported instead
        // of passing without a message to compare.
        try {
            const json taken = json::parse(text);
            ADD_FAILURE() << "the library takes " << text << " as " << taken.dump();
        } catch (const json::exception& e) {
            EXPECT_EQ(error, e.what()) << text;
        }
    }
}

// A data table is not a record: one of ten megabytes loads whole.
TEST_F(JsonTest, ATableFarLargerThanARecordLoads) {
    std::string text = "[";
    // A row takes 20 characters plus its digits and a comma, so 400000 rows come to about 10.7
    // million bytes.
    const int rows = 400000;
    for (int i = 0; i < rows; ++i)
        text += std::string(i ? "," : "") + R"({"ID":)" + std::to_string(i) + R"(,"Name":"row"})";
    text += "]";
    // Stops the test if the record limit ever grows past this text, since loading it would then
    // prove nothing about tables.
    ASSERT_GT(text.size(), SafeFile::kMaxReadBytes) << "past the limit of a record";
    WriteBytes(data->Save("table.json"), text);
    auto table = Asset::LoadJson<std::vector<Row>>("Save", "table.json", "");
    ASSERT_EQ(table.size(), static_cast<size_t>(rows));
    EXPECT_EQ(table.back().ID, rows - 1);
}

TEST_F(JsonTest, MissingJsonFilesWarnAndFallBack) {
    // Both loaders warn about the missing file, which gives the count of 2 below. They differ in
    // what they return: the list loader an empty optional, LoadJson a default Row.
    EXPECT_FALSE(Asset::LoadJsonList<std::string>("Save", "none.json", ""));
    Row r = Asset::LoadJson<Row>("Save", "none.json", "");
    EXPECT_EQ(r.ID, 0);
    EXPECT_EQ(Count(LogLevel::Warning, "文件不存在"), 2);
    EXPECT_FALSE(Asset::StringJsonList("none"));
    // The text is not valid JSON on purpose: StringJsonList hands back what the file in the json
    // folder holds, unparsed.
    WriteBytes(data->path() / "json" / "t.json", "raw [");
    EXPECT_EQ(Asset::StringJsonList("t"), std::optional<std::string>("raw ["));
}

TEST_F(JsonTest, PathDataJoinsSkipsEmptyPartsAndMakesTheContainingFolder) {
    // Asking for a path has a side effect: the Save folder is created, but the last part,
    // FileData, is not.
    EXPECT_EQ(Asset::PathData("Save", "FileData", ""), data->Save("FileData"));
    EXPECT_TRUE(fs::is_directory(data->Save()));
    EXPECT_FALSE(fs::exists(data->Save("FileData")));
    EXPECT_EQ(Asset::PathData("", "", ""), data->path().string());
    // The third part is joined to the second without a separator, so "n" and ".json" become
    // n.json.
    EXPECT_EQ(Asset::PathData("x", "n", ".json"), (data->path() / "x" / "n.json").string());
}

TEST_F(JsonTest, Md5DigestsAreUpperCaseHex) {
    EXPECT_EQ(Json::EncryptMD5_32(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(JsonExtensions::EncryptMD5_32("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // Despite its name this gives a 32-digit digest like the two calls above, not recovered text.
    EXPECT_EQ(Json::DecryptMD5_32("新存档"), "9BACECC6536B68D8337951576FDB2F82");
}

TEST_F(JsonTest, CipherWithTheConfiguredKey) {
    // The fixed cipher texts below hold for this one key, so a changed key shows up here first.
    EXPECT_EQ(CipherConfig::aesKey, "73918264055382917460283719465028");
    EXPECT_EQ(Json::ConductEncryption("hello").text, "Y4gu04r0LLNwLChIS+Z4oA==");
    // Even empty text gives 24 Base64 characters, which is one 16-byte block, because padding is
    // added when there is nothing to pad.
    EXPECT_EQ(Json::ConductEncryption("").text, "C2ah0UJ+vqZAIWoTASJpMQ==");
    // The samples cover no text, multi-byte text, many blocks (1000 bytes pad to 1008, or 63
    // blocks) and a zero byte. That last string is built with its length, as it would otherwise
    // end at the zero.
    for (const std::string& t :
         {std::string(), std::string("高度 12.5M"), std::string(1000, 'z'), std::string("a\0b", 3)}) {
        CipherResult e = JsonExtensions::ConductEncryption(t);
        ASSERT_TRUE(e.ok) << e.error;
        EXPECT_EQ(e.text.size() % 4, 0u);
        CipherResult d = JsonExtensions::ConductDecryption(e.text);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.text, t);
    }
    // Equal plain blocks give equal cipher blocks: what ECB gives away.
    CipherResult twice = Json::ConductEncryption(std::string(32, 'a'));
    EXPECT_EQ(twice.text.substr(0, 22), Json::ConductEncryption(std::string(16, 'a')).text.substr(0, 22));
}

TEST_F(JsonTest, ADifferentKeyFromTheConfigurationIsUsedAndAWrongOneRefused) {
    // The key is shared state, so it is kept here and put back before the test ends; later cipher
    // cases need it.
    const std::string saved = CipherConfig::aesKey;
    const std::string text = Json::ConductEncryption("secret").text;
    CipherConfig::aesKey = "00000000000000000000000000000000";
    CipherResult other = Json::ConductDecryption(text);
    // Bytes decrypted with another key usually fail the padding check, but can pass it by chance.
    // Either a refusal or a different text is therefore accepted.
    EXPECT_TRUE(!other.ok || other.text != "secret");
    CipherConfig::aesKey = "short";
    CipherResult e = Json::ConductEncryption("x");
    EXPECT_FALSE(e.ok);
    EXPECT_NE(e.error.find("32 bytes"), std::string::npos);
    // The old text decrypts again once the key is back, so the key in force is the one set at the
    // time of the call.
    CipherConfig::aesKey = saved;
    EXPECT_EQ(Json::ConductDecryption(text).text, "secret");
}

TEST_F(JsonTest, TablesAreKeyedByTheirIdAndDuplicatesOrAMissingFieldFail) {
    auto t = Json::ParseTable<Row>(R"([{"ID": 7, "Name": "a"}, {"ID": 8, "Name": "b"}])", "ID", "t");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->at(8).Name, "b");
    EXPECT_EQ(Count(LogLevel::Info, "record_7: { ID : 7 , Name : a }"), 1) << "Json logs each entry";
    log->Clear();
    // Goes through JsonExtensions, which builds the table without logging its rows. The row has no
    // Name, and that does not fail the table.
    auto quiet = JsonExtensions::ParseTable<Row>(R"([{"ID": 7}])", "ID", "t");
    EXPECT_TRUE(quiet);
    EXPECT_EQ(log->entries.size(), 0u);
    allowErrors = true;
    // A repeated key fails the whole table instead of letting one row replace the other.
    EXPECT_FALSE(Json::ParseTable<Row>(R"([{"ID": 7}, {"ID": 7}])", "ID", "t"));
    EXPECT_EQ(Count(LogLevel::Error, "the key 7 appears twice"), 1);
    // The error concerns the field: Row has no Level to key the table by.
    EXPECT_FALSE(Json::FromListJson<Row>("Row", "Level"));
    EXPECT_EQ(Count(LogLevel::Error, "类没有Level属性！"), 1);
    EXPECT_FALSE(Json::FromListJson<Row>("no_such_table", "ID"));
    EXPECT_TRUE(Json::HasAttr<Row>("Name"));
}

// Runs a web request routine the way game code does and reports what reached `success`.
class Requester : public Component {
public:
    std::string url;
    bool called = false;
    bool finished = false;
    std::string body;
    // A coroutine copies its parameters into its frame, so taking url by value keeps the text
    // alive across the await. The success callback is a local of the same frame and lives as long.
    static Routine Go(Requester* self, std::string url) {
        std::function<void(std::string)> success = [self](std::string b) {
            self->called = true;
            self->body = std::move(b);
        };
        co_await Json::WebRequestJson(url, success);
        // Reached whether or not the request worked, so finished without called is how a failure
        // looks to the test.
        self->finished = true;
    }
    // Reads url as the routine starts, so url has to be set before then; the test does so between
    // Add and the first frame.
    void OnStart() override { StartRoutine(Go(this, url)); }
};

TEST_F(JsonTest, AWebRequestThatFailsIsAnErrorAndNeverASuccess) {
    WriteBytes(data->path() / "ok.json", "[1]");
    fs::create_directories(data->path() / "folder");
    struct Case {
        std::string url;
        bool success;
    };
    // The failures come from different places: a file that is missing, a folder in place of a
    // file, a refused connection and a scheme that is not served.
    const std::vector<Case> cases = {
        {Application::FileURL((data->path() / "ok.json").string()), true},
        {Application::FileURL((data->path() / "missing.json").string()), false},
        {Application::FileURL((data->path() / "folder").string()), false},
        {"http://127.0.0.1:1/refused", false},
        {"ftp://example.org/x", false},
    };
    allowErrors = true;
    for (auto& c : cases) {
        auto* r = SceneObject::Create("r")->Add<Requester>();
        r->url = c.url;
        // The limit is on real time, so a request that never ends fails the test instead of
        // hanging it.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!r->finished && std::chrono::steady_clock::now() < deadline) {
            Engine::RunFrames(1, 1.0f / 60);
            // Frames advance by a simulated 1/60 second and finish almost at once. The pause gives
            // the request real time to complete.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(r->finished) << c.url;
        EXPECT_EQ(r->called, c.success) << c.url;
        if (c.success) {
            EXPECT_EQ(r->body, "[1]");
        }
    }
    // Four of the five cases fail, so a total of 4 means one error for each failure and none for
    // the success.
    EXPECT_EQ(log->Count(LogLevel::Error), 4);
}

TEST_F(JsonTest, MapFileIsWrittenOnlyWhereItAlreadyExists) {
    fs::path cwd = fs::current_path();
    // The map path is relative to the working directory, so the test moves into its data folder to
    // keep the write there.
    fs::current_path(data->path());
    // The first attempt fails because the file is missing, yet it leaves the Assets/Map folder
    // behind.
    EXPECT_FALSE(AssetsPath::Save(Row{1, "m"}));
    EXPECT_TRUE(fs::is_directory(data->path() / "Assets/Map"));
    EXPECT_FALSE(fs::exists(data->path() / "Assets/Map/test"));
    EXPECT_EQ(Count(LogLevel::Warning, "保存地图失败,地图路径不存在!"), 1);
    // An empty file is enough: what counts is that it exists, not what it holds.
    WriteBytes(data->path() / "Assets/Map/test", "");
    EXPECT_TRUE(AssetsPath::Save(Row{1, "m"}));
    const std::string text = ReadBytes(data->path() / "Assets/Map/test");
    fs::current_path(cwd);
    // The map is stored encrypted, so its text has to be decrypted before it can be compared.
    EXPECT_EQ(Json::ConductDecryption(text).text, R"({"ID":1,"Name":"m"})");
    EXPECT_FALSE(AssetsPath::GetScriptPath("x", ".cs"));
}

TEST_F(JsonTest, ClearingAFolderThatIsMissingWarns) {
    // A folder that is already gone counts as cleared: the call succeeds and leaves a warning.
    EXPECT_TRUE(Asset::ClearDirectoryContents((data->path() / "nope").string()));
    EXPECT_EQ(Count(LogLevel::Warning, "目录不存在: "), 1);
}

}  // namespace
