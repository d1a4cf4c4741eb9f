// Other programs on the same data folder, as a ward runs them: writers killed
// at random points of transactions that span three databases, a reader beside
// two writers, two programs posting at once. Each test is bounded to a few
// seconds; the other programs are the helper program stress_helper.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <memory>

#include "platform/engine/fixture.h"
#include "platform/engine/stress_registry.h"

namespace {

QString helper() { return QCoreApplication::applicationDirPath() + QStringLiteral("/engine_stress_helper"); }

struct Counts {
  qint64 slips = 0, counter = 0, lines = 0, maxSlip = 0, maxLine = 0;
  // Every posting whole: its slip, its counter step and its line, or none of them.
  bool whole() const { return slips == counter && lines == counter && maxSlip == counter && maxLine == counter; }
  std::string text() const {
    return QStringLiteral("slips %1, counter %2, lines %3, last slip %4, last line %5")
        .arg(slips)
        .arg(counter)
        .arg(lines)
        .arg(maxSlip)
        .arg(maxLine)
        .toStdString();
  }
};

Counts counts(ado::Connection& conn) {
  const auto rs = conn.Execute(stress::kConsistency)->data();
  Counts c;
  c.slips = rs->at(0, 0).toLongLong();
  c.counter = rs->at(0, 1).toLongLong();
  c.lines = rs->at(0, 2).toLongLong();
  c.maxSlip = rs->at(0, 3).toLongLong();
  c.maxLine = rs->at(0, 4).toLongLong();
  return c;
}

std::unique_ptr<QProcess> start(const QStringList& args) {
  auto p = std::make_unique<QProcess>();
  p->setProcessChannelMode(QProcess::SeparateChannels);
  p->start(helper(), args);
  EXPECT_TRUE(p->waitForStarted(10000)) << p->errorString().toStdString();
  return p;
}

void waitReady(QProcess& p) {
  ASSERT_TRUE(p.waitForReadyRead(30000)) << p.readAllStandardError().toStdString();
  ASSERT_EQ(p.readLine().trimmed(), "ready") << p.readAllStandardError().toStdString();
}

void kill(QProcess& p) {
  p.kill();  // SIGKILL
  p.waitForFinished(10000);
}

class Stress : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    engine::EnsureDataFolder(dir.path(), &stress::registry());
    const quint32 seed = QRandomGenerator::global()->generate();
    rng.seed(seed);
    RecordProperty("seed", std::to_string(seed));
    std::printf("random seed %u\n", seed);
  }
  QTemporaryDir dir;
  QRandomGenerator rng;
};

TEST_F(Stress, WritersKilledAtRandomPointsLeaveEveryTransactionWholeOrAbsent) {
  qint64 last = 0;
  int kills = 0;
  QElapsedTimer clock;
  clock.start();
  // Forty kills, or as many as four seconds allow, and at least ten on a slow machine.
  while (kills < 40 && (kills < 10 || clock.elapsed() < 4000)) {
    auto writer = start({QStringLiteral("write"), dir.path(), QStringLiteral("100000000")});
    waitReady(*writer);
    // A while of writing, then the kill: wherever it falls.
    writer->waitForFinished(int(rng.bounded(1, 40)));
    ASSERT_EQ(writer->state(), QProcess::Running) << writer->readAllStandardError().toStdString();
    kill(*writer);
    ++kills;
    // As the next program to start finds the folder.
    engine::EnsureDataFolder(dir.path(), &stress::registry());
    auto conn = stress::connect(dir.path());
    const Counts c = counts(*conn);
    ASSERT_TRUE(c.whole()) << "after kill " << kills << ": " << c.text();
    EXPECT_GE(c.counter, last);
    last = c.counter;
    ASSERT_EQ(enginetest::engineQuery(*conn, "PRAGMA integrity_check"), "ok") << "after kill " << kills;
  }
  std::printf("%d kills, %lld postings whole\n", kills, static_cast<long long>(last));
  EXPECT_GT(last, 0) << "the writers never committed";
}

TEST_F(Stress, KillsDuringTheFirstStartLeaveNoHalfMadeStation) {
  // How long a whole first start takes, to kill within it.
  QTemporaryDir timed;
  QElapsedTimer t;
  t.start();
  auto whole = start({QStringLiteral("create"), timed.path()});
  ASSERT_TRUE(whole->waitForFinished(30000));
  ASSERT_EQ(whole->exitCode(), 0) << whole->readAllStandardError().toStdString();
  const int fullMs = int(qMax<qint64>(5, t.elapsed()));
  for (int i = 0; i < 12; ++i) {
    QTemporaryDir fresh;
    auto maker = start({QStringLiteral("create"), fresh.path()});
    maker->waitForFinished(int(rng.bounded(0, fullMs)));
    kill(*maker);
    // The next start finds either the whole station or nothing of it, and makes it.
    engine::EnsureDataFolder(fresh.path(), &stress::registry());
    auto conn = stress::connect(fresh.path());
    EXPECT_EQ(enginetest::query(*conn, "SELECT count(*) FROM HEMODIALYSIS..tbStressFiller"),
              QString::number(stress::kFillerRows))
        << "start " << i;
    EXPECT_TRUE(counts(*conn).whole()) << "start " << i;
    EXPECT_EQ(enginetest::query(*conn, "SELECT Counter FROM PATIENT_DATA..tbStressCounter"), "0") << "start " << i;
    EXPECT_EQ(enginetest::engineQuery(*conn, "PRAGMA integrity_check"), "ok") << "start " << i;
  }
}

TEST_F(Stress, AReaderBesideTwoWritersNeverSeesHalfATransaction) {
  auto first = start({QStringLiteral("write"), dir.path(), QStringLiteral("100000000")});
  auto second = start({QStringLiteral("write"), dir.path(), QStringLiteral("100000000")});
  waitReady(*first);
  waitReady(*second);
  auto reader = stress::connect(dir.path());
  const qint64 before = counts(*reader).counter;
  qint64 after = before;
  int reads = 0;
  QElapsedTimer clock;
  clock.start();
  // A second and a half of reading, and on a slow machine until the writers have written.
  while ((clock.elapsed() < 1500 || reads < 20 || after == before) && clock.elapsed() < 20000) {
    const Counts c = counts(*reader);
    ASSERT_TRUE(c.whole()) << "read " << reads << ": " << c.text();
    after = c.counter;
    ++reads;
  }
  EXPECT_EQ(first->state(), QProcess::Running) << first->readAllStandardError().toStdString();
  EXPECT_EQ(second->state(), QProcess::Running) << second->readAllStandardError().toStdString();
  kill(*first);
  kill(*second);
  EXPECT_GT(after, before) << "the writers wrote nothing while the reader read";
  EXPECT_GE(reads, 20);
}

TEST_F(Stress, TwoProgramsPostingAtOnceGetNoBusyError) {
  const int each = 250;
  auto first = start({QStringLiteral("post"), dir.path(), QString::number(each)});
  auto second = start({QStringLiteral("post"), dir.path(), QString::number(each)});
  for (QProcess* p : {first.get(), second.get()}) {
    ASSERT_TRUE(p->waitForFinished(60000));
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
  }
  auto conn = stress::connect(dir.path());
  const Counts c = counts(*conn);
  EXPECT_TRUE(c.whole()) << c.text();
  EXPECT_EQ(c.counter, 2 * each);
}

}  // namespace
