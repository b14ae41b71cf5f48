#include "harness/FakeKeyring.h"
#include "harness/FileSizeLimit.h"
#include "harness/Services.h"
#include "harness/Ui.h"
#include "platform/core/SecretStore.h"
#include "support/SettingsStore.h"
#include "support/ValidateHelper.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <unistd.h>

using support::SettingsStore;
using support::ValidateHelper;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qorvtest::resetProcessServices();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("prefs/settings.json");
        secrets = std::make_shared<platform::MemorySecretStore>();
        SettingsStore::instance().open(path, secrets);
    }
    void TearDown() override { qorvtest::resetProcessServices(); }

    // The file once the writes made so far are saved.
    QByteArray fileBytes() const
    {
        SettingsStore::instance().flush();
        return savedBytes();
    }
    // The file as it is now.
    QByteArray savedBytes() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void reopen() { SettingsStore::instance().open(path, secrets); }

    QTemporaryDir dir;
    QString path;
    std::shared_ptr<platform::MemorySecretStore> secrets;
};

}  // namespace

TEST_F(SettingsStoreTest, ValuesKeepTheirKindAcrossRuns)
{
    const QJsonValue values[] = {QJsonValue("成都市"), QJsonValue(""), QJsonValue(42),
                                 QJsonValue(12.5), QJsonValue(true),
                                 QJsonValue(QJsonValue::Null), QJsonArray{1, "a"},
                                 QJsonObject{{"x", 1}}};
    int i = 0;
    for (const QJsonValue& v : values)
        ValidateHelper::writeUserDefaultObjectValue(v, QString("k") + QChar(u'a' + i++));
    reopen();
    i = 0;
    for (const QJsonValue& v : values) {
        const QJsonValue back = ValidateHelper::readUserDefaultObjectValueForKey(QString("k") + QChar(u'a' + i++));
        EXPECT_EQ(back.type(), v.type());
        EXPECT_EQ(back, v);
    }
    // A shop code the server sent as a number reads back as a number.
    ValidateHelper::writeUserDefaultObjectValue(QJsonValue(10086), "markCode");
    reopen();
    EXPECT_TRUE(ValidateHelper::readUserDefaultObjectValueForKey("markCode").isDouble());
}

TEST_F(SettingsStoreTest, NeverWrittenIsApartFromNullAndEmpty)
{
    EXPECT_TRUE(ValidateHelper::readUserDefaultObjectValueForKey("lcityName").isUndefined());
    EXPECT_FALSE(SettingsStore::instance().contains("lcityName"));
    ValidateHelper::writeUserDefaultObjectValue(QJsonValue(QJsonValue::Null), "lcityName");
    EXPECT_TRUE(ValidateHelper::readUserDefaultObjectValueForKey("lcityName").isNull());
    ValidateHelper::writeUserDefaultObjectValue(QJsonValue(""), "lcityName");
    const QJsonValue empty = ValidateHelper::readUserDefaultObjectValueForKey("lcityName");
    EXPECT_TRUE(empty.isString());
    EXPECT_TRUE(empty.toString().isEmpty());
    ValidateHelper::clearUserDefaultWithKey("lcityName");
    EXPECT_TRUE(ValidateHelper::readUserDefaultObjectValueForKey("lcityName").isUndefined());
    reopen();
    EXPECT_TRUE(ValidateHelper::readUserDefaultObjectValueForKey("lcityName").isUndefined());
}

TEST_F(SettingsStoreTest, MissingValueOrKeyLeavesTheStoredValue)
{
    ValidateHelper::writeUserDefaultObjectValue(QJsonValue("sess-1"), "usercod");
    ValidateHelper::writeUserDefaultObjectValue(QJsonValue("2024-01-01T10:00:00"), "m_1");
    ValidateHelper::writeUserDefaultObjectValue(QJsonValue(QJsonValue::Undefined), "usercod");
    ValidateHelper::writeUserDefaultObjectValue(QJsonValue(QJsonValue::Undefined), "m_1");
    ValidateHelper::writeUserDefaultObjectValue(QJsonValue("x"), "");
    EXPECT_EQ(ValidateHelper::readUserDefaultObjectValueForKey("usercod"), QJsonValue("sess-1"));
    EXPECT_EQ(ValidateHelper::readUserDefaultObjectValueForKey("m_1"),
              QJsonValue("2024-01-01T10:00:00"));
    EXPECT_TRUE(ValidateHelper::readUserDefaultObjectValueForKey("").isUndefined());
}

TEST_F(SettingsStoreTest, SecretsNeverReachTheFile)
{
    const QString password = "s3cretPassw0rd";
    const QString hash = ValidateHelper::myThreedMD5(password);
    ValidateHelper::writeUserDefaultObjectValue(QJsonValue(password), "pa");
    ValidateHelper::writeUserDefaultObjectValue(QJsonValue(hash), "lpassword");
    ValidateHelper::writeUserDefaultObjectValue(QJsonValue(987654321), "usercod");
    ValidateHelper::writeUserDefaultObjectValue(QJsonValue("13812345678"), "lusername");

    const QByteArray bytes = fileBytes();
    EXPECT_TRUE(bytes.contains("13812345678"));
    EXPECT_FALSE(bytes.contains(password.toUtf8()));
    EXPECT_FALSE(bytes.contains(hash.toUtf8()));
    EXPECT_FALSE(bytes.contains("987654321"));
    EXPECT_FALSE(bytes.contains("\"pa\""));
    EXPECT_FALSE(bytes.contains("lpassword"));
    EXPECT_FALSE(bytes.contains("usercod"));

    // They come back through the store as written, with their kind, also in a later run.
    reopen();
    EXPECT_EQ(ValidateHelper::readUserDefaultObjectValueForKey("pa"), QJsonValue(password));
    EXPECT_EQ(ValidateHelper::readUserDefaultObjectValueForKey("lpassword"), QJsonValue(hash));
    EXPECT_EQ(ValidateHelper::readUserDefaultObjectValueForKey("usercod"), QJsonValue(987654321));
    EXPECT_TRUE(secrets->read("lpassword").has_value());

    // Logout stores the empty text, which stays apart from "never written".
    ValidateHelper::writeUserDefaultObjectValue(QJsonValue(""), "usercod");
    reopen();
    const QJsonValue cleared = ValidateHelper::readUserDefaultObjectValueForKey("usercod");
    EXPECT_TRUE(cleared.isString());
    EXPECT_TRUE(cleared.toString().isEmpty());
}

TEST_F(SettingsStoreTest, SecretsFoundInAnOldFileMoveOut)
{
    SettingsStore::instance().open(QString(), nullptr);
    QFile::remove(path);
    {
        QFile f(path);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"pa":"oldpass","lusername":"13812345678"})");
    }
    reopen();
    EXPECT_EQ(ValidateHelper::readUserDefaultObjectValueForKey("pa"), QJsonValue("oldpass"));
    EXPECT_FALSE(fileBytes().contains("oldpass"));
    EXPECT_EQ(ValidateHelper::readUserDefaultObjectValueForKey("lusername"),
              QJsonValue("13812345678"));
}

TEST_F(SettingsStoreTest, FileIsOwnerOnlyAndSurvivesCorruption)
{
    ValidateHelper::writeUserDefaultObjectValue(QJsonValue("x"), "lname");
    SettingsStore::instance().flush();
    EXPECT_TRUE(QFile::permissions(path).testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(QFile::permissions(path) &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                   QFileDevice::WriteOther),
              QFileDevice::Permissions());
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("{ not json");
    }
    reopen();
    EXPECT_TRUE(ValidateHelper::readUserDefaultObjectValueForKey("lname").isUndefined());
    ValidateHelper::writeUserDefaultObjectValue(QJsonValue("y"), "lname");
    reopen();
    EXPECT_EQ(ValidateHelper::readUserDefaultObjectValueForKey("lname"), QJsonValue("y"));
    // What the unreadable file held is kept beside the new one, never silently overwritten.
    QFile kept(path + ".unreadable");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("{ not json"));
    EXPECT_EQ(QFile::permissions(kept.fileName()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
}

TEST_F(SettingsStoreTest, FlagsLiveInTheSameStore)
{
    EXPECT_FALSE(SettingsStore::instance().flag("everLaunched"));
    SettingsStore::instance().setFlag("everLaunched", true);
    SettingsStore::instance().setFlag("lconstraint", false);
    reopen();
    EXPECT_TRUE(SettingsStore::instance().flag("everLaunched"));
    EXPECT_FALSE(SettingsStore::instance().flag("lconstraint"));
    EXPECT_TRUE(SettingsStore::instance().contains("lconstraint"));
}

// A burst of writes is saved once, at the end of the event-loop turn; what is not saved yet is
// saved when the store is flushed, reopened or closed, so nothing written is lost at quit.
TEST_F(SettingsStoreTest, WritesOfOneTurnAreSavedTogetherAndNeverLost)
{
    SettingsStore& store = SettingsStore::instance();
    store.write("lname", QJsonValue("a"));
    store.write("lcity", QJsonValue("b"));
    store.remove("lname");
    EXPECT_FALSE(savedBytes().contains("lcity"));  // nothing rewritten in the middle of the burst
    EXPECT_TRUE(qorvtest::waitFor([&] { return savedBytes().contains("lcity"); }));
    EXPECT_FALSE(savedBytes().contains("lname"));

    // Pending writes reach the file whichever way the store is left.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        store.write("lcity", QJsonValue(QString("c%1").arg(way)));
        if (way == 0)
            store.flush();
        else if (way == 1)
            reopen();
        else
            store.close();
        EXPECT_TRUE(savedBytes().contains(QString("c%1").arg(way).toUtf8()));
        if (way == 2)
            reopen();
    }
    // Once saved, the turn's end finds nothing left to write and leaves the file alone.
    QFile::remove(path);
    qorvtest::processEvents();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(store.read("lcity"), QJsonValue("c2"));
}

namespace {
QStringList g_storeWarnings;
void captureStoreWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg) g_storeWarnings << message;
}
// Collects the warnings while it lives.
struct CapturedStoreWarnings {
    CapturedStoreWarnings()
    {
        g_storeWarnings.clear();
        previous = qInstallMessageHandler(captureStoreWarnings);
    }
    ~CapturedStoreWarnings() { qInstallMessageHandler(previous); }
    QtMessageHandler previous;
};
int savingWarnings()
{
    return int(g_storeWarnings.filter(QStringLiteral("settings file could not be written")).size());
}
}  // namespace

// A save that fails (a full disk; here a folder stands where the file goes) says so once and
// stays due: the quit's flush and the next change's save write everything once the disk is back.
TEST_F(SettingsStoreTest, ASaveThatFailsIsTriedAgainAtTheNextSaveAndAtExitWithOneWarning)
{
    SettingsStore& store = SettingsStore::instance();
    store.write("lname", QJsonValue("a"));
    store.flush();
    const CapturedStoreWarnings warnings;
    auto blockDisk = [&] { return QDir().mkpath(path); };
    auto freeDisk = [&] { return QDir(path).removeRecursively(); };

    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(blockDisk());
    store.write("lcity", QJsonValue("成都市"));
    qorvtest::processEvents();  // the turn's end: the save fails
    store.write("lname", QJsonValue("b"));
    qorvtest::processEvents();
    EXPECT_EQ(savingWarnings(), 1);
    ASSERT_TRUE(freeDisk());
    store.flush();  // as at exit
    EXPECT_TRUE(savedBytes().contains("成都市"));
    EXPECT_TRUE(savedBytes().contains("\"b\""));

    // Failing again says so again, once; the next change's save writes what was due.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(blockDisk());
    store.write("lcity", QJsonValue("北京市"));
    qorvtest::processEvents();
    store.flush();
    EXPECT_EQ(savingWarnings(), 2);
    ASSERT_TRUE(freeDisk());
    store.write("lmobile", QJsonValue("13800138000"));
    EXPECT_TRUE(qorvtest::waitFor([&] { return savedBytes().contains("13800138000"); }));
    EXPECT_TRUE(savedBytes().contains("北京市"));
    EXPECT_EQ(savingWarnings(), 2);
    reopen();
    EXPECT_EQ(store.read("lcity"), QJsonValue("北京市"));
}

// A settings file the app may not open is neither overwritten by the next save nor dropped in
// silence: it is moved aside whole, with a warning, as an unparsable one is copied aside.
TEST_F(SettingsStoreTest, ASettingsFileThatCannotBeOpenedIsKeptAsideWithAWarning)
{
    struct Case {
        const char* name;
        std::function<bool()> spoil;   // false: this case cannot be made here
        std::function<void()> check;   // of what was kept
    };
    const QString kept = path + ".unreadable";
    const QList<Case> cases = {
        // Something the app cannot open in the file's place: a folder, with a file inside.
        {"a folder in its place",
         [&] {
             QFile::remove(path);
             QDir().mkpath(path);
             QFile inside(path + "/note");
             return inside.open(QIODevice::WriteOnly) && inside.write("kept") == 4;
         },
         [&] {
             QFile inside(kept + "/note");
             ASSERT_TRUE(inside.open(QIODevice::ReadOnly));
             EXPECT_EQ(inside.readAll(), QByteArray("kept"));
         }},
        // A file its owner may not read (the superuser reads it anyway, so not as root).
        {"no permission to read",
         [&] { return ::geteuid() != 0 && QFile::setPermissions(path, QFileDevice::WriteOwner); },
         [&] {
             QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
             QFile f(kept);
             ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             EXPECT_TRUE(f.readAll().contains("\"before\""));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValidateHelper::writeUserDefaultObjectValue(QJsonValue("before"), "lname");
        SettingsStore::instance().flush();
        if (!c.spoil()) {
            std::printf("[ skipped  ] %s: cannot be made for this user\n", c.name);
            continue;
        }
        {
            const CapturedStoreWarnings warnings;
            reopen();
        }
        EXPECT_EQ(g_storeWarnings.filter("settings.json.unreadable").size(), 1) << g_storeWarnings.join('\n').toStdString();
        EXPECT_TRUE(ValidateHelper::readUserDefaultObjectValueForKey("lname").isUndefined());
        c.check();
        // The app goes on with a settings file of its own.
        ValidateHelper::writeUserDefaultObjectValue(QJsonValue("after"), "lname");
        reopen();
        EXPECT_EQ(ValidateHelper::readUserDefaultObjectValueForKey("lname"), QJsonValue("after"));
        QDir(kept).removeRecursively();
        QFile::remove(kept);
    }
}

// A save that fails only as its last buffered bytes go out (the disk fills up as the file is
// written: here the process may write no file past 16 bytes) keeps the old file whole, with no
// half-written file left beside it; it says so once, and the save succeeds once space is back.
TEST_F(SettingsStoreTest, ASaveOnAFullDiskKeepsTheOldFileWholeAndSucceedsOnceSpaceIsBack)
{
    SettingsStore& store = SettingsStore::instance();
    store.write("lusername", QJsonValue("13812345678"));
    store.write("lcity", QJsonValue("成都市"));
    const QByteArray before = fileBytes();
    ASSERT_GT(before.size(), 16);
    const CapturedStoreWarnings warnings;
    {
        const qorvtest::FileSizeLimit full(16);
        store.write("lcity", QJsonValue("北京市"));
        qorvtest::processEvents();  // the turn's end: the save fails
        store.write("lname", QJsonValue("张三"));
        store.flush();                      // as at exit: fails again
    }
    EXPECT_EQ(savedBytes().toStdString(), before.toStdString());
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).join(" ").toStdString(),
              "settings.json");
    EXPECT_EQ(savingWarnings(), 1) << g_storeWarnings.join('\n').toStdString();

    store.flush();
    reopen();
    EXPECT_EQ(store.read("lcity").toString().toStdString(), "北京市");
    EXPECT_EQ(store.read("lname").toString().toStdString(), "张三");
    EXPECT_EQ(store.read("lusername").toString().toStdString(), "13812345678");
}

// A damaged settings file on a disk with no room left for its copy (here no file may grow past 8
// bytes) is not lost: the store starts empty and says where the file will be kept, and the first
// save once there is room keeps it there before it replaces the file.
TEST_F(SettingsStoreTest, ADamagedFileWithNoRoomForItsCopyIsKeptAsideByTheFirstSaveThatCan)
{
    SettingsStore& store = SettingsStore::instance();
    const QString kept = path + ".unreadable";
    const QByteArray damaged = "{\"lusername\": \"13812345678\", \"lcity\": \"成";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    {
        const qorvtest::FileSizeLimit full(8);
        reopen();
        EXPECT_EQ(store.unreadableCopy().toStdString(), kept.toStdString());
        EXPECT_FALSE(store.unreadableCopyKept());
        store.write("lcity", QJsonValue("重庆市"));
        store.flush();
        EXPECT_FALSE(QFile::exists(kept));
        EXPECT_EQ(savedBytes().toStdString(), damaged.toStdString());
    }
    store.flush();
    EXPECT_TRUE(store.unreadableCopyKept());
    QFile keptFile(kept);
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(keptFile.readAll().toStdString(), damaged.toStdString());
    reopen();
    EXPECT_EQ(store.read("lcity").toString().toStdString(), "重庆市");
    EXPECT_TRUE(store.unreadableCopy().isEmpty());
}

// The keyring answers "not found" (no collection to keep the entry in, or the person dismissed
// its prompt to make one): a write answered so was not kept, and the file names the secret, so
// that the next start removes what the keyring still holds for it instead of signing in with it.
// A removal answered so is done: there is nothing left to remove.
TEST_F(SettingsStoreTest, ASecretTheKeyringAnswersNotFoundToIsNotTakenForStored)
{
    const struct Row {
        const char* name;
        bool remove;  // the session is removed (a sign-out), else replaced (a new sign-in)
        const char* recorded;
        const char* nextStart;  // the session the next start reads
    } rows[] = {
        {"a new session answered not found", false, "[\"usercod\"]", ""},
        {"a sign-out of a session the keyring never held, answered not found", true, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(path);
        auto keyring = std::make_shared<qorvtest::FakeKeyring>();
        auto start = [&] {
            auto store = std::make_shared<platform::KeychainSecretStore>("qorvagent-test", keyring,
                                                                         platform::KeychainSecretStore::Timing{});
            SettingsStore::instance().open(path, store);
            EXPECT_TRUE(qorvtest::waitFor([] { return SettingsStore::instance().secretsLoaded(); }));
            return store;
        };
        // An earlier run: the keyring took another broker's session.
        if (!row.remove) {
            auto store = start();
            SettingsStore::instance().write("usercod", "previous-session");
            ASSERT_TRUE(qorvtest::waitFor([&] { return !store->busy(); }));
            ASSERT_EQ(keyring->value("qorvagent-test", "usercod").value_or("").toStdString(), "[\"previous-session\"]");
        }
        // This run: the keyring answers every question "not found".
        {
            auto store = start();
            keyring->setRefusing(true);
            if (row.remove)
                SettingsStore::instance().remove("usercod");
            else
                SettingsStore::instance().write("usercod", "new-session");
            ASSERT_TRUE(qorvtest::waitFor([&] { return !store->busy(); }));
            qorvtest::processEvents();
            const QJsonValue record = QJsonDocument::fromJson(fileBytes()).object().value("outdatedSecrets");
            EXPECT_EQ(record.isArray() ? QJsonDocument(record.toArray()).toJson(QJsonDocument::Compact).toStdString() : "",
                      row.recorded);
            store->flush();
        }
        // The next start, with a keyring that answers: the old session is never used.
        keyring->setRefusing(false);
        auto next = start();
        EXPECT_EQ(SettingsStore::instance().read("usercod").toString().toStdString(), row.nextStart);
        SettingsStore::instance().close();
    }
}

// A copy that could not write when it opened (a read-only folder; it held no lock) takes the
// folder's lock only at a later save, and another copy (on another machine) may have saved
// meanwhile: that first save writes only what this run changed, written or removed, over the file
// as it is then, and a file that could not be read is kept aside first. Where both copies changed
// a key, what this run did to it wins, a removal as much as a value: the broker's last act in
// this run is the one he sees at the next start. A copy that held the folder from its start saves
// its values whole, as before.
TEST_F(SettingsStoreTest, AStoreThatGetsToWriteOnlyLaterSavesItsChangesOverTheFileAsItIsThen)
{
    const struct Row {
        const char* name;
        bool writableAtOpen;
        QByteArray atOpen;       // the file when the store opens
        QByteArray meanwhile;    // what another copy saved before this one could (none: untouched)
        const char* saved;       // the file after this run's save, compact
        const char* keptAside;   // settings.json.unreadable after it; none when empty
    } rows[] = {
        {"held from the start", true, "{\"a\": 1, \"b\": 2}", "{\"a\": 1, \"b\": 3, \"c\": 4}", "{\"b\":2,\"d\":5}", ""},
        {"held only later", false, "{\"a\": 1, \"b\": 2}", "{\"a\": 1, \"b\": 3, \"c\": 4}", "{\"b\":3,\"c\":4,\"d\":5}", ""},
        {"held only later, both changed the same key", false, "{\"a\": 1, \"b\": 2}", "{\"a\": 1, \"b\": 2, \"d\": 9}",
         "{\"b\":2,\"d\":5}", ""},
        {"held only later, another copy changed a key this run removed", false, "{\"a\": 1, \"b\": 2}",
         "{\"a\": 7, \"b\": 2}", "{\"b\":2,\"d\":5}", ""},
        {"held only later, the file removed meanwhile", false, "{\"a\": 1, \"b\": 2}", "", "{\"d\":5}", ""},
        {"held only later, a damaged file", false, "{ not json", {}, "{\"d\":5}", "{ not json"},
        {"held only later, a damaged file another copy replaced", false, "{ not json", "{\"c\": 4}", "{\"c\":4,\"d\":5}", ""},
    };
    SettingsStore& store = SettingsStore::instance();
    const QString kept = path + ".unreadable";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store.close();
        QFile::remove(kept);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(row.atOpen);
        }
        bool writable = row.writableAtOpen;
        store.open(path, secrets, [&] {
            return writable ? platform::WriteError() : platform::WriteError{QStringLiteral("another copy holds it")};
        });
        // A damaged file is named to the broker at once, with where it is going to be kept.
        const bool damaged = !QJsonDocument::fromJson(row.atOpen).isObject();
        EXPECT_EQ(store.unreadableCopy().toStdString(), damaged ? kept.toStdString() : "");
        if (!row.meanwhile.isNull()) {
            QFile::remove(path);
            if (!row.meanwhile.isEmpty()) {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(row.meanwhile);
            }
        }
        store.write("d", 5);
        store.remove("a");
        store.flush();
        if (!writable) {
            // Nothing written while the folder cannot be: the damaged file is still in its place.
            EXPECT_FALSE(QFile::exists(kept));
            EXPECT_EQ(savedBytes().toStdString(), (row.meanwhile.isNull() ? row.atOpen : row.meanwhile).toStdString());
            writable = true;
            store.flush();
        }
        const QJsonDocument saved = QJsonDocument::fromJson(savedBytes());
        EXPECT_EQ(saved.toJson(QJsonDocument::Compact).toStdString(), row.saved);
        // The running copy reads what the file holds now.
        EXPECT_EQ(QJsonDocument(QJsonObject{{"v", store.read("c")}}).toJson(QJsonDocument::Compact).toStdString(),
                  QJsonDocument(QJsonObject{{"v", saved.object().value("c")}}).toJson(QJsonDocument::Compact).toStdString());
        QFile keptFile(kept);
        EXPECT_EQ((keptFile.open(QIODevice::ReadOnly) ? keptFile.readAll() : QByteArray()).toStdString(), row.keptAside);
    }
}
