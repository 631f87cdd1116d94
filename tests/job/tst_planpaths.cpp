// SPDX-License-Identifier: GPL-3.0-or-later
// A plan's paths as its store holds them: every text given comes back as it was, and
// every name as the bytes the file system holds.
#include "FsName.h"
#include "PlanPaths.h"

#include <QTest>

#include <cstring>

#include <thread>

using namespace Qt::Literals::StringLiterals;

class TestPlanPaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textComesBack_data();
    void textComesBack();
    void listedBytesComeBack();
    void storesKeepTheirOwnBlocks();
    void threadsAddTogether();
};

void TestPlanPaths::textComesBack_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("directory");
    QTest::newRow("plain") << u"/tmp/d/photo.jpg"_s << u"/tmp/d/"_s;
    QTest::newRow("bare name") << u"photo.jpg"_s << u""_s;
    QTest::newRow("in the root") << u"/x"_s << u"/"_s;
    QTest::newRow("directory only") << u"/tmp/d/"_s << u"/tmp/d/"_s;
    QTest::newRow("empty") << u""_s << u""_s;
    QTest::newRow("beyond ASCII") << u"/tmp/Füße/Ärger ☃ 𝄞.txt"_s << u"/tmp/Füße/"_s;
    QTest::newRow("bytes that are no text") << FsDecode(QByteArray("/tmp/\xff\xfe/a\x80z.jpg")) << FsDecode(QByteArray("/tmp/\xff\xfe/"));
    // A made name may hold text that no name on disk decodes to: kept as text.
    QTest::newRow("a lone surrogate") << u"/tmp/d/a"_s + QChar(0xD800) + u"b"_s << u"/tmp/d/"_s;
    QTest::newRow("an escape before its pair") << u"/tmp/d/"_s + QChar(0xDCFF) + QChar(0xDC80) << u"/tmp/d/"_s;
}

void TestPlanPaths::textComesBack()
{
    QFETCH(QString, path);
    QFETCH(QString, directory);
    PathStore store;
    const PlanPath held = store.add(path);
    QCOMPARE(held.text(), path);
    QCOMPARE(held.directoryText(), directory);
    QCOMPARE(held.nameText(), path.mid(directory.size()));
    QCOMPARE(held.bytes(), FsEncode(path));
    QCOMPARE(held.nameBytes(), FsEncode(path.mid(directory.size())));
    // A C string for the system calls.
    QCOMPARE(std::strlen(held.nameBytes().constData()), size_t(held.nameBytes().size()));
    QCOMPARE(held.isEmpty(), path.isEmpty());
    // The same text twice is one path, and its directory is held once.
    const PlanPath again = store.add(path);
    QVERIFY(again == held);
    QCOMPARE(again.directory(), held.directory());
    QVERIFY(!(store.add(QString(path + u"x"_s)) == held));
}

void TestPlanPaths::listedBytesComeBack()
{
    PathStore store;
    const PathDirectory* directory = store.directory(u"/tmp/d/"_s);
    const QByteArray name("a\xff\n\x01z");
    const PlanPath listed = store.add(directory, name.constData(), size_t(name.size()));
    QCOMPARE(listed.nameBytes(), name);
    QCOMPARE(listed.bytes(), QByteArray("/tmp/d/" + name));
    QCOMPARE(listed.text(), u"/tmp/d/"_s + FsDecode(name));
    QVERIFY(listed == store.add(listed.text()));
}

// A thread fills one block of a store at a time: names of two stores added in turn
// stay each in its own store, and outlive the other store.
void TestPlanPaths::storesKeepTheirOwnBlocks()
{
    auto kept = std::make_unique<PathStore>();
    std::vector<PlanPath> paths;
    for (int i = 0; i < 3000; ++i) {
        auto other = std::make_unique<PathStore>();
        other->add(QString(u"/other/"_s + QString(200, u'o')));
        paths.push_back(kept->add(QString(u"/kept/"_s + QString::number(i) + QString(100, u'k'))));
    }
    for (int i = 0; i < 3000; ++i)
        QCOMPARE(paths[size_t(i)].text(), u"/kept/"_s + QString::number(i) + QString(100, u'k'));
}

void TestPlanPaths::threadsAddTogether()
{
    PathStore store;
    const PathDirectory* directory = store.directory(u"/d/"_s);
    std::vector<PlanPath> paths(20000);
    auto add = [&](size_t from) {
        for (size_t i = from; i < paths.size(); i += 2)
            paths[i] = store.add(QString(u"/d/"_s + QString::number(i)), i % 4 == 0 ? directory : nullptr);
    };
    std::thread other(add, 1);
    add(0);
    other.join();
    for (size_t i = 0; i < paths.size(); ++i) {
        QCOMPARE(paths[i].text(), u"/d/"_s + QString::number(i));
        QCOMPARE(paths[i].directory(), directory);
    }
}

QTEST_GUILESS_MAIN(TestPlanPaths)
#include "tst_planpaths.moc"
