// Reading the two views and comparing them, through the real driver.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "check/check_run.h"
#include "check/key_reader.h"
#include "files/text_file.h"
#include "fixture_database.h"
#include "odbc/connection.h"
#include "odbc/error.h"
#include "odbc/query.h"
#include "opened_query.h"
#include "text/date_time_text.h"
#include "text/trim.h"

using testing_support::FixtureDatabase;
using testing_support::keyTable;

namespace {

struct Outcome {
    std::vector<std::string> listed;
    std::size_t everCount = 0;
    std::size_t ettifnCount = 0;
};

check::CheckResult checkDatabase(const std::string& sql) {
    FixtureDatabase db(sql);
    return check::readAndCompare(db.dsnPath());
}

std::vector<std::string> listed(const check::CheckResult& r) {
    std::vector<std::string> out;
    for (std::uint32_t position : r.missing) {
        out.emplace_back(r.ever[position]);
    }
    return out;
}

Outcome runCheck(const std::vector<std::string>& ever, const std::vector<std::string>& ettifn) {
    const check::CheckResult r =
        checkDatabase(keyTable("EVERVAL", ever) + keyTable("ETTIFNVAL", ettifn));
    Outcome out;
    out.everCount = r.everCount;
    out.ettifnCount = r.ettifnCount;
    out.listed = listed(r);
    // The lists keep every value read, trimmed, in reading order.
    EXPECT_EQ(r.ever.size(), ever.size());
    EXPECT_EQ(r.ettifn.size(), ettifn.size());
    return out;
}

using Keys = std::vector<std::string>;

// The whole comparison for lists already read.
check::CheckResult compareLists(const text::TextList& ever, const text::TextList& ettifn) {
    check::Comparison comparison;
    for (std::size_t i = 0; i < ettifn.size(); ++i) {
        comparison.addEttifn(ettifn[i]);
    }
    for (std::size_t i = 0; i < ever.size(); ++i) {
        comparison.addEver(ever[i]);
    }
    return comparison.finish();
}

TEST(Check, ComparesTrimmedTextsExactly) {
    const struct {
        const char* name;
        Keys ever, ettifn, listed;
    } cases[] = {
        {"blanks around a value are trimmed", {" 4711 "}, {"4711", "x"}, {}},
        {"leading zero counts", {"04711"}, {"4711", "x"}, {"04711"}},
        {"letter case counts", {"abc"}, {"ABC", "x"}, {"abc"}},
        {"three times missing, three rows", {"9", "1", "9", "9"}, {"1", "x"}, {"9", "9", "9"}},
        {"EVER order kept", {"c", "a", "b"}, {"x", "y"}, {"c", "a", "b"}},
        {"non-ASCII keys", {"Grüße", "Größe"}, {"Größe", "x"}, {"Grüße"}},
        {"repeats in ETTIFN", {"1", "2"}, {"2", "2", "2"}, {"1"}},
        {"keys longer than a slot holds",
         {"400000000012345", "4000000000123456", "a-key-of-16-byte"},
         {"400000000012345", "a-key-of-16-byte", "x"},
         {"4000000000123456"}},
        {"characters beyond the Basic Multilingual Plane at the read edge",
         {std::string(510, 'A') + "\U0001F600", std::string(510, 'A') + "\U0001F601"},
         {std::string(510, 'A') + "\U0001F600", "x"},
         {std::string(510, 'A') + "\U0001F601"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runCheck(c.ever, c.ettifn).listed, c.listed) << c.name;
    }
}

// An Access Number field in one view meets Short Text in the other: the
// number compares as the text the operators read.
TEST(Check, TypedKeysCompareAsTheirText) {
    text::applyStartupFormats();
    const std::string ettifn = keyTable("ETTIFNVAL", {"4711", "-5", "12,5", "0.1"});
    EXPECT_EQ(listed(checkDatabase("CREATE TABLE EVERVAL (ANLAGE1 INTEGER);"
                                   "INSERT INTO EVERVAL VALUES (4711), (12), (-5), (NULL);" +
                                   ettifn)),
              Keys{"12"});
    EXPECT_EQ(listed(checkDatabase("CREATE TABLE EVERVAL (ANLAGE1 DOUBLE);"
                                   "INSERT INTO EVERVAL VALUES (4711.0), (12.5), (0.1);" +
                                   ettifn)),
              Keys{"0,1"});
}

// The database may read a view's key column from an index, in the index's
// order; the listing keeps the order of the view's rows all the same.
TEST(Check, ListsInTheOrderOfTheViewsRowsDespiteAnIndex) {
    const check::CheckResult r = checkDatabase(
        "CREATE TABLE Ever (ANLAGE TEXT, NAME TEXT); CREATE INDEX Ever_ANLAGE ON Ever (ANLAGE);"
        "INSERT INTO Ever VALUES ('c', '1'), ('a', '2'), ('b', '3');"
        "CREATE VIEW EVERVAL AS SELECT ANLAGE AS ANLAGE1, NAME FROM Ever;" +
        keyTable("ETTIFNVAL", {"x"}));
    EXPECT_EQ(listed(r), (Keys{"c", "a", "b"}));
}

TEST(Check, EmptyEntriesAreNoInstallations) {
    // A NULL in the middle must neither be listed nor cut the last entry off.
    const Outcome out = runCheck({"1", "NULL", "  ", "2", "3"}, {"1", "NULL", "2", "\t"});
    EXPECT_EQ(out.listed, Keys{"3"});
    EXPECT_EQ(out.everCount, 3u);
    EXPECT_EQ(out.ettifnCount, 2u);
}

TEST(Check, ViewWithoutTheKeyColumnIsAnError) {
    FixtureDatabase db(keyTable("EVERVAL", {"1"}, "OTHER") + keyTable("ETTIFNVAL", {"1"}));
    testing_support::OpenedQuery source(db.dsnPath(), "SELECT * FROM EVERVAL");
    try {
        check::requireKeyColumn(source.query);
        ADD_FAILURE() << "a source without ANLAGE1 passed";
    } catch (const odbc::Error& e) {
        EXPECT_STREQ(e.what(), "Field not found : \"ANLAGE1\"");
    }
    EXPECT_THROW(check::readAndCompare(db.dsnPath()), odbc::Error);
}

TEST(Comparison, ListsOfManyChunksAndARepeatedSet) {
    // More keys than one hand-over chunk, and a set that has to grow.
    text::TextList ever;
    text::TextList ettifn;
    for (int i = 0; i < 100000; ++i) {
        ettifn.append(std::to_string(i * 2));
        ettifn.append(std::to_string(i * 2));
        ever.append(std::to_string(i));
    }
    const check::CheckResult r = compareLists(ever, ettifn);
    ASSERT_EQ(r.missing.size(), 50000u);
    EXPECT_EQ(r.missing.front(), 1u);
    EXPECT_EQ(r.missing.back(), 99999u);
    EXPECT_EQ(r.ettifnCount, 200000u);
}

// Keys whose hashes are all equal are still told apart by their texts:
// short ones kept in their slot, long ones compared in the list.
TEST(Comparison, KeysOfEqualHashAreToldApartByTheirText) {
    check::Comparison c([](std::string_view) { return std::uint32_t{42}; });
    const Keys ettifn = {"4711", "a-long-key-of-24-bytes-A", "a-long-key-of-24-bytes-B", "x"};
    const Keys ever = {"4711",
                       "4712",
                       "a-long-key-of-24-bytes-B",
                       "a-long-key-of-24-bytes-C",
                       "a-long-key-of-24-bytes-A",
                       "x",
                       "y"};
    for (const std::string& k : ettifn) {
        c.addEttifn(k);
    }
    for (const std::string& k : ever) {
        c.addEver(k);
    }
    EXPECT_EQ(listed(c.finish()), (Keys{"4712", "a-long-key-of-24-bytes-C", "y"}));
}

TEST(Comparison, EttifnKeysAfterEverKeysAreRefused) {
    check::Comparison c;
    c.addEttifn("1");
    c.addEver("1");
    EXPECT_THROW(c.addEttifn("2"), std::logic_error);
    EXPECT_TRUE(c.finish().missing.empty());
}

TEST(Check, ReadsEveryRowOfALargeView) {
    Keys ever;
    Keys ettifn;
    for (int i = 0; i < 30000; ++i) {
        ever.push_back(std::to_string(i));
        if (i % 1000 != 999) {
            ettifn.push_back(std::to_string(i));
        }
    }
    const Outcome out = runCheck(ever, ettifn);
    EXPECT_EQ(out.everCount, 30000u);
    ASSERT_EQ(out.listed.size(), 30u);
    EXPECT_EQ(out.listed.front(), "999");
    EXPECT_EQ(out.listed.back(), "29999");
}

// The rows of a view of 20,000 installations, every tenth of them missing
// from ETTIFN, and the truth a check of it must list (sorted).
struct ChangingViews {
    std::string sql;
    Keys truth;
};

std::string keyOf(int i) {
    char key[16];
    std::snprintf(key, sizeof key, "K%07d", i);
    return key;
}

ChangingViews twentyThousand(const std::string& everType, const std::string& everOrder,
                             const std::string& ettifnOrder, const std::string& longKey,
                             bool longKeyInEttifn) {
    ChangingViews v;
    v.sql = "CREATE TABLE Ever (ANLAGE " + everType + "); CREATE TABLE Ettifn (ANLAGE TEXT);";
    v.sql +=
        "INSERT INTO Ever WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
        "WHERE i < 19999) SELECT printf('K%07d', i) FROM n;";
    v.sql +=
        "INSERT INTO Ettifn SELECT ANLAGE FROM Ever WHERE CAST(substr(ANLAGE, 2) AS "
        "INTEGER) % 10 <> 0;";
    v.sql += "UPDATE Ever SET ANLAGE = " + testing_support::sqlText(longKey) +
             " WHERE ANLAGE = 'K0015001';";
    if (longKeyInEttifn) {
        v.sql += "UPDATE Ettifn SET ANLAGE = " + testing_support::sqlText(longKey) +
                 " WHERE ANLAGE = 'K0015001';";
    }
    v.sql += "CREATE VIEW EVERVAL AS SELECT ANLAGE AS ANLAGE1 FROM Ever " + everOrder + ";";
    v.sql += "CREATE VIEW ETTIFNVAL AS SELECT ANLAGE AS ANLAGE1 FROM Ettifn " + ettifnOrder + ";";
    for (int i = 0; i < 20000; i += 10) {
        v.truth.push_back(keyOf(i));
    }
    if (!longKeyInEttifn) {
        v.truth.emplace_back(text::trim(longKey));
    }
    std::sort(v.truth.begin(), v.truth.end());
    return v;
}

void useWriteAheadLog(const FixtureDatabase& db) {
    testing_support::OpenedQuery wal(db.dsnPath(), "PRAGMA journal_mode=WAL");
    ASSERT_EQ(testing_support::firstValue(wal.query), "wal");
}

}  // namespace

// A value too long for the block it arrives in is read again; the listing
// must still hold every installation of one reading exactly once, whatever
// order the view gives its rows in (each read starts over, and another
// order would hand different rows on first) and whatever another program
// deletes.
TEST(Check, AValueReadAgainListsEveryInstallationOnce) {
    const std::string longKey = "L" + std::string(1099, 'x');
    const struct {
        const char* name;
        ChangingViews views;
        bool deleteWhileReading;
    } cases[] = {
        // Not the table's order, and the long key after the missing ones:
        // the first attempt has handed on keys and missing positions before
        // it starts over.
        {"EVER in another order, a 1,100-character key last in it",
         twentyThousand("TEXT", "ORDER BY substr(ANLAGE, 8, 1), ANLAGE", "", longKey, false),
         false},
        {"ETTIFN in another order, the 1,100-character key in both",
         twentyThousand("TEXT", "", "ORDER BY substr(ANLAGE, 8, 1), ANLAGE", longKey, true), false},
        {"a blank-padded key longer than its VARCHAR(10), after the first block",
         twentyThousand("VARCHAR(10)", "ORDER BY substr(trim(ANLAGE), 8, 1), ANLAGE DESC", "",
                        "  K0015000  ", false),
         false},
        {"another program deletes other rows while EVER is read",
         twentyThousand("TEXT", "", "", longKey, false), true},
    };
    for (const auto& c : cases) {
        FixtureDatabase db(c.views.sql);
        useWriteAheadLog(db);
        check::RunProgress progress;
        progress.interval = 1000;
        bool deleted = false;
        progress.reading = [&](check::RunProgress::View view, std::size_t) {
            if (c.deleteWhileReading && view == check::RunProgress::View::Ever && !deleted) {
                deleted = true;
                db.execute("DELETE FROM Ever WHERE ANLAGE < 'K0000500'");
            }
        };
        const check::CheckResult r = check::readAndCompare(db.dsnPath(), progress);
        Keys got = listed(r);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.views.truth) << c.name;
        EXPECT_EQ(r.everCount, 20000u) << c.name;
        EXPECT_EQ(deleted, c.deleteWhileReading) << c.name;
    }
}

// A writer adds the same installation to both tables in one transaction
// while the check reads: no committed state lacks it in ETTIFN, so it is
// not listed.
TEST(Check, BothViewsAreReadFromOneStateOfTheDatabase) {
    FixtureDatabase db(twentyThousand("TEXT", "", "", "K0015001", false).sql);
    useWriteAheadLog(db);
    check::RunProgress progress;
    progress.interval = 1000;
    int writes = 0;
    progress.reading = [&](check::RunProgress::View view, std::size_t) {
        if (view == check::RunProgress::View::Ettifn && writes < 5) {
            const std::string key = "NEW" + std::to_string(++writes);
            db.execute("INSERT INTO Ever VALUES ('" + key + "'); INSERT INTO Ettifn VALUES ('" +
                       key + "');");
        }
    };
    const check::CheckResult r = check::readAndCompare(db.dsnPath(), progress);
    EXPECT_EQ(writes, 5);
    EXPECT_EQ(r.everCount, 20000u) << "EVER read from the state before the writes";
    EXPECT_EQ(r.missing.size(), 2000u);
    for (const std::string& key : listed(r)) {
        EXPECT_NE(key.substr(0, 3), "NEW");
    }
}
