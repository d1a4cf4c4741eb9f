#include "shell/mdiOrMenu.h"

#include "shell/mainmenus.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QtGlobal>
#include <algorithm>

#include "components/chargesliplist.h"
#include "components/codesearch.h"
#include "components/confinement.h"
#include "components/confinementresults.h"
#include "components/connected.h"
#include "components/drugdata.h"
#include "components/druglist.h"
#include "components/icdsearch.h"
#include "components/issuedmedicines.h"
#include "components/keypress.h"
#include "components/labresultviewer.h"
#include "components/nurserequest.h"
#include "components/nurseresults.h"
#include "components/patientrecord.h"
#include "components/patientsearch.h"
#include "components/usersession.h"
#include "core/clsSettings.h"
#include "core/lookups_charge.h"
#include "core/mainwindows.h"
#include "core/modGlobals.h"
#include "core/rights.h"
#include "platform/agent/agent.h"
#include "platform/controls/bars.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/switching.h"
#include "platform/forms/toolkit.h"
#include "shell/componentregistry.h"
#include "shell/frmSplash.h"
#include "shell/patientlist.h"

namespace shell {

QString ProgramVersion() {
  return QStringLiteral("%1.%2.%3").arg(RRS_VERSION_MAJOR).arg(RRS_VERSION_MINOR).arg(RRS_VERSION_PATCH);
}

QString MainWindowTitle(bool pacuName, const QString& version) {
  return kSuiteTitle + (pacuName ? QStringLiteral(" - PACU ") : QStringLiteral(" - Recovery Room ")) + version;
}

namespace {
constexpr quint32 kBlinkColours[12] = {0xC0C0FF, 0x8080FF, 0xFF, 0xC0, 0x80,     0x40,
                                       0x40,     0x80,     0xC0, 0xFF, 0x8080FF, 0xC0C0FF};
}  // namespace

quint32 BlinkColour(int step) { return kBlinkColours[((step % 12) + 12) % 12]; }

int NextBlinkStep(int step) { return step >= 11 ? 0 : step + 1; }

std::optional<qint64> MinuteBoundaries(const QDateTime& from, const QDateTime& to) {
  if (!from.isValid() || !to.isValid()) return std::nullopt;
  // Counted on the clock faces as written, so a change of daylight saving time between them does not count.
  const qint64 days = from.date().daysTo(to.date());
  const int fromMinute = from.time().hour() * 60 + from.time().minute();
  const int toMinute = to.time().hour() * 60 + to.time().minute();
  return days * 1440 + (toMinute - fromMinute);
}

QString InstanceLockFile(const QString& dataFolder) {
  const QString clean = QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath());
  const QString canonical = QFileInfo(clean).canonicalFilePath();
  const QFileInfo folder(canonical.isEmpty() ? clean : canonical);
  return folder.absoluteDir().filePath(QStringLiteral("rrstation.lock"));
}

QRect RefitToWorkArea(const QRect& window, const QRect& workArea) {
  QRect r = window;
  if (workArea.width() < r.width()) {
    r.moveLeft(workArea.left());
    r.setWidth(workArea.width());
  }
  if (workArea.height() < r.height()) {
    r.moveTop(workArea.top());
    r.setHeight(workArea.height());
  }
  return r;
}

}  // namespace shell

namespace {

// Room above a character for its speech balloon.
constexpr int kBalloonRoom = 130;
// The characters' own place at the right of the work area: wide enough for a
// speech balloon, so neither a character nor its balloon ever covers a window.
// It takes that room from the windows only while a character is on show.
constexpr int kCharacterStageWidth = 260;
constexpr int kCharacterStageMargin = 12;

StartOptions& options() {
  static StartOptions o;
  return o;
}

QString programFolder() {
  const QString& f = options().programFolder;
  return f.isEmpty() ? QCoreApplication::applicationDirPath() : f;
}

QString characterFolder() {
  const QString& f = options().characterFolder;
  return f.isEmpty() ? programFolder() : f;
}

// The MDI area with the station's picture behind the windows, scaled to cover it.
class BackgroundArea : public QMdiArea {
 public:
  explicit BackgroundArea(QWidget* parent) : QMdiArea(parent) {}
  void setPicture(const QPixmap& picture) {
    picture_ = picture;
    viewport()->update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QMdiArea::paintEvent(event);
    if (picture_.isNull()) return;
    QPainter p(viewport());
    const QSize area = viewport()->size();
    const QSize scaled = picture_.size().scaled(area, Qt::KeepAspectRatioByExpanding);
    const QRect target(QPoint((area.width() - scaled.width()) / 2, (area.height() - scaled.height()) / 2), scaled);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(target, picture_);
  }

 private:
  QPixmap picture_;
};

// A menu of the menu bar; its own action carries the name too, so other windows switch it by name.
QMenu* addMenu(QMenuBar* bar, const char* name, const char* caption) {
  QMenu* menu = bar->addMenu(QString::fromUtf8(caption));
  menu->setObjectName(QString::fromLatin1(name));
  menu->menuAction()->setObjectName(QString::fromLatin1(name));
  return menu;
}

QAction* addItem(QWidget* menu, const char* name, const char* caption, bool visible = true, bool enabled = true) {
  auto* action = new QAction(QString::fromUtf8(caption), menu);
  action->setObjectName(QString::fromLatin1(name));
  action->setVisible(visible);
  action->setEnabled(enabled);
  menu->addAction(action);
  return action;
}

}  // namespace

void mdiOrMenu::SetStartOptions(const StartOptions& o) { options() = o; }

const StartOptions& mdiOrMenu::StartOptionsInUse() { return options(); }

mdiOrMenu::mdiOrMenu() {
  setObjectName(QStringLiteral("mdiOrMenu"));
  setWindowTitle(shell::kSuiteTitle);
  setAttribute(Qt::WA_DeleteOnClose, false);

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("fraWorkArea"));
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* area = new BackgroundArea(central);
  area->setObjectName(QStringLiteral("MDIArea"));
  area->setBackground(QColor(0xB4, 0xD0, 0xDB));
  mdiArea = area;
  // A window inside larger than the area (the main window restored smaller
  // than the chart) is scrolled to, not cut.
  mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  row->addWidget(mdiArea, 1);
  fraCharacters = new QFrame(central);
  fraCharacters->setObjectName(QStringLiteral("fraCharacters"));
  fraCharacters->setFixedWidth(kCharacterStageWidth);
  fraCharacters->setAutoFillBackground(true);
  QPalette stage = fraCharacters->palette();
  stage.setColor(QPalette::Window, QColor(0xB4, 0xD0, 0xDB));
  fraCharacters->setPalette(stage);
  row->addWidget(fraCharacters);
  setCentralWidget(central);
  forms::SetMdiArea(mdiArea);
  forms::SetMainWindow(this);

  buildMenus();
  buildToolbar();
  buildStatusBar();
  // The charge windows show the next charge slip number here after a posting.
  core::SetNextChargeSlipDisplay([this](const QString& number) {
    lblCS[1]->clear();
    lblCS[1]->setText(number);
  });

  Agent1 = new agent::Characters(this);
  Agent1->setObjectName(QStringLiteral("Agent1"));
  // The characters stand in their strip as part of this window: every other
  // window of the program comes over them, so none of its controls is ever
  // hidden by a character or loses a click to one.
  // The strip is on show only while a character is (the control shows and
  // hides it); meanwhile the MDI area has the whole width.
  Agent1->SetStage(fraCharacters);
  fraCharacters->installEventFilter(this);
  connect(Agent1, &agent::Characters::DblClick, this, &mdiOrMenu::Agent1_DblClick);

  // Every timer starts disabled; the load handler and the watches switch them
  // on. None ticks once the shutdown has begun.
  auto timer = [this](const char* name, int ms, void (mdiOrMenu::*handler)()) {
    auto* t = new QTimer(this);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(ms);
    forms::OnTimer(t, this, [this, handler] { (this->*handler)(); });
    return t;
  };
  Timer1 = timer("Timer1", 1000, &mdiOrMenu::Timer1_Timer);
  tmrChkDischarge = timer("tmrChkDischarge", 10000, &mdiOrMenu::tmrChkDischarge_Timer);
  tmrDischarge = timer("tmrDischarge", 50, &mdiOrMenu::tmrDischarge_Timer);
  tmrNotice = timer("tmrNotice", 60000, &mdiOrMenu::tmrNotice_Timer);
  tmrChargeSlip = timer("tmrChargeSlip", 30000, &mdiOrMenu::tmrChargeSlip_Timer);

  // The display-change notice: any screen's work area changing, or a screen coming.
  auto watchScreen = [this](QScreen* s) {
    connect(s, &QScreen::availableGeometryChanged, this, &mdiOrMenu::SysInfo1_DisplayChanged);
  };
  for (QScreen* s : QGuiApplication::screens()) watchScreen(s);
  connect(qApp, &QGuiApplication::screenAdded, this, [this, watchScreen](QScreen* s) {
    watchScreen(s);
    SysInfo1_DisplayChanged();
  });

  shell::WireMainMenus(*this);
  resize(1024, 720);
  // The discharge-notice list, which the discharge feature builds, starts the count again as it unloads.
  forms::Set(core::mainwindows::ResumeNoticeCount, [this] { tmrNotice->start(); });
}

mdiOrMenu::~mdiOrMenu() {
  forms::Set(core::mainwindows::ResumeNoticeCount, nullptr);
  core::SetNextChargeSlipDisplay({});
}

void mdiOrMenu::buildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MenuBar"));

  QMenu* file = addMenu(bar, "mnuFile", "&File");
  mnuOpen = addItem(file, "mnuOpen", "&Open");
  addItem(file, "mnuChargeSlip", "Charge Slip Setting");
  addItem(file, "mnuUser", "User Settings");
  connect(mnuOpen, &QAction::triggered, this, &mdiOrMenu::mnuOpen_Click);

  // The five hidden report items are reached through the toolbar's report button.
  QMenu* reports = addMenu(bar, "mnuReports", "R&eports");
  addItem(reports, "mnuAudit", "Audit Report", false, false);
  addItem(reports, "mnuMonthly", "Monthly Report", false, false);
  addItem(reports, "mnuDiet", "Diet List", false, false);
  addItem(reports, "mnuCensus", "Census Report", false, false);
  addItem(reports, "mnuDischarge", "Discharges for the Day", false, false);
  addItem(reports, "mnuDetailed", "Income Report (Detailed)");
  addItem(reports, "mnuSummary", "Income Report (Summary)");
  addItem(reports, "mnuLedger", "Patient's Ledger", true, false);
  mnuStayLogbook = addItem(reports, "mnuStayLogbook", "RR Stay Logbook");

  QMenu* inquiry = addMenu(bar, "mnuInquiry", "&Inquiry");
  addItem(inquiry, "mnuDischargeNoticeStatus", "Patient Discharge Notice Status");
  addItem(inquiry, "mnuStayEntry", "Patient Stay Entry");
  addItem(inquiry, "mnuInfo", "Personal Info", true, false);
  addItem(inquiry, "mnuRS", "Request Status", true, false);

  addItem(bar, "mnuRecvbles", "&Receivable Update");

  QMenu* maintained = addMenu(bar, "mnuMaintained", "&Maintained Room");
  addItem(maintained, "mnuChange", "Change Maintained Room");
  addItem(maintained, "mnuCancel", "Cancel Maintained Room");
  maintained->menuAction()->setEnabled(false);

  mnuWindow = addMenu(bar, "mnuWindow", "&Window");
  connect(mnuWindow, &QMenu::aboutToShow, this, &mdiOrMenu::fillWindowMenu);

  QMenu* exit = addMenu(bar, "mnuExit", "&Exit");
  mnuExitApps = addItem(exit, "mnuExitApps", "Exit Application");
  connect(mnuExitApps, &QAction::triggered, this, &mdiOrMenu::mnuExitApps_Click);

  mnuListDischargeNotice = addItem(bar, "mnuListDischargeNotice", "&List Discharge Notices");
  connect(mnuListDischargeNotice, &QAction::triggered, this, &mdiOrMenu::mnuListDischargeNotice_Click);
}

void mdiOrMenu::fillWindowMenu() {
  mnuWindow->clear();
  const QList<QMdiSubWindow*> windows = mdiArea->subWindowList();
  for (int i = 0; i < windows.size(); ++i) {
    QMdiSubWindow* sub = windows[i];
    QAction* a = mnuWindow->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(sub->windowTitle()));
    a->setCheckable(true);
    a->setChecked(sub == mdiArea->activeSubWindow());
    // As the platform's Window list: back in the size it had, active, with her focus in it.
    connect(a, &QAction::triggered, mdiArea, [sub = QPointer<QMdiSubWindow>(sub)] {
      if (sub) forms::BringBack(sub->widget());
    });
  }
}

void mdiOrMenu::buildToolbar() {
  Toolbar1 = new controls::ToolBar(this);
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  Toolbar1->setIconSize(QSize(24, 24));
  addToolBar(Qt::TopToolBarArea, Toolbar1);
  QStyle* st = style();
  Toolbar1->AddButton(QStringLiteral("Open"), QStringLiteral("   Patient List   "), QStringLiteral("Patient List"),
                      st->standardIcon(QStyle::SP_FileDialogContentsView));
  Toolbar1->AddButton(QStringLiteral("Report"), QStringLiteral("View Reports"), QStringLiteral("Reports"),
                      st->standardIcon(QStyle::SP_FileDialogDetailedView));
  Toolbar1->AddButtonMenu(QStringLiteral("Report"), QStringLiteral("Audit"), QStringLiteral("Audit Report"));
  Toolbar1->AddButtonMenu(QStringLiteral("Report"), QStringLiteral("Month"), QStringLiteral("Monthly Report"));
  Toolbar1->AddButtonMenu(QStringLiteral("Report"), QStringLiteral("Diet"), QStringLiteral("Diet List"));
  Toolbar1->AddButtonMenu(QStringLiteral("Report"), QStringLiteral("Census"), QStringLiteral("Census Report"));
  Toolbar1->AddButtonMenu(QStringLiteral("Report"), QStringLiteral("Discharge"),
                          QStringLiteral("Discharges For the Day"));
  // The button does nothing of its own: pressed anywhere, it opens its reports.
  Toolbar1->Buttons(QStringLiteral("Report"))->setPopupMode(QToolButton::InstantPopup);
  Toolbar1->AddButton(QStringLiteral("Exit"), QStringLiteral("   Exit Application   "),
                      QStringLiteral("Exit Application"), st->standardIcon(QStyle::SP_DialogCloseButton));
  Toolbar1->AddButtonMenu(QStringLiteral("Exit"), QStringLiteral("Exit"), QStringLiteral("Exit Application"));
  Toolbar1->AddButton(QStringLiteral("Build"), QStringLiteral("Build Nursery Packages"),
                      QStringLiteral("Build Nursery Package"), st->standardIcon(QStyle::SP_FileDialogNewFolder));
  connect(Toolbar1, &controls::ToolBar::ButtonClick, this, [this](const QString& key) {
    if (key == QLatin1String("Open")) mnuOpen_Click();
  });
  connect(Toolbar1, &controls::ToolBar::ButtonMenuClick, this, [this](const QString&, const QString& key) {
    if (key == QLatin1String("Exit")) mnuExitApps_Click();
  });

  cmdDischarge = new QPushButton(Toolbar1);
  cmdDischarge->setObjectName(QStringLiteral("cmdDischarge"));
  cmdDischarge->setToolTip(QStringLiteral("There are available Patient(s) ready to be Discharge!"));
  cmdDischarge->setIcon(st->standardIcon(QStyle::SP_MessageBoxWarning));
  cmdDischarge->setIconSize(QSize(28, 28));
  cmdDischarge->setFixedSize(44, 44);
  cmdDischarge->setAutoFillBackground(true);
  cmdDischarge->setFlat(true);
  connect(cmdDischarge, &QPushButton::clicked, this, &mdiOrMenu::cmdDischarge_Click);
  cmdDischargeAction_ = Toolbar1->addWidget(cmdDischarge);
  cmdDischargeAction_->setVisible(false);
  // A toolbar takes no focus: while the button shows, its key presses it from
  // anywhere in the main window, also where a narrow toolbar folds it away.
  auto* dischargeKey = new QAction(this);
  dischargeKey->setShortcut(QKeySequence(Qt::Key_F12));
  dischargeKey->setEnabled(false);
  addAction(dischargeKey);
  connect(dischargeKey, &QAction::triggered, this, &mdiOrMenu::cmdDischarge_Click);
  connect(cmdDischargeAction_, &QAction::visibleChanged, dischargeKey,
          [this, dischargeKey] { dischargeKey->setEnabled(cmdDischargeAction_->isVisible()); });

  // The progress bar is hidden until a long task shows it; a widget of the
  // toolbar itself could only be hidden through its action, so it stands in a
  // holder that takes no room while the bar is hidden.
  auto* progressHolder = new QWidget(Toolbar1);
  progressHolder->setObjectName(QStringLiteral("fraProgress"));
  auto* holder = new QHBoxLayout(progressHolder);
  holder->setContentsMargins(0, 0, 0, 0);
  ProgressBar1 = new controls::ProgressBar(progressHolder);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setFixedWidth(180);
  ProgressBar1->hide();
  holder->addWidget(ProgressBar1);
  Toolbar1->addWidget(progressHolder);

  // The next charge slip number, kept at the toolbar's right end.
  auto* spacer = new QWidget(Toolbar1);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  Toolbar1->addWidget(spacer);
  Picture2 = new QFrame(Toolbar1);
  Picture2->setObjectName(QStringLiteral("Picture2"));
  auto* row = new QHBoxLayout(Picture2);
  row->setContentsMargins(6, 0, 8, 0);
  lblCS.add(0, forms::Label(Picture2, QStringLiteral("Next Charge Slip #")));
  lblCS.add(1, forms::Label(Picture2, QString()));
  lblCS[1]->setMinimumWidth(70);
  QFont tahoma(QStringLiteral("Tahoma"));
  lblCS[0]->setFont(tahoma);
  tahoma.setBold(true);
  lblCS[1]->setFont(tahoma);
  row->addWidget(lblCS[0]);
  row->addWidget(lblCS[1]);
  Toolbar1->addWidget(Picture2);
}

void mdiOrMenu::buildStatusBar() {
  StbEr = new controls::StatusBar(this);
  StbEr->setObjectName(QStringLiteral("StbEr"));
  setStatusBar(StbEr);
  // The two wide text panels (10583 and 10582 twips in the design) start at a
  // quarter of that and share what is left of the window, so the status bar
  // never holds the window wider than a screen.
  StbEr->AddPanel(QStringLiteral("ID"), 2293, QStringLiteral("USER'S INITIAL "));
  StbEr->AddPanel(QStringLiteral("User"), 794);
  StbEr->AddPanel(QStringLiteral("Menu"), 2646);
  StbEr->AddPanel(QString(), 1058, QString(), controls::sbrCaps);
  StbEr->AddPanel(QString(), 1058, QString(), controls::sbrNum);
  StbEr->AddPanel(QString(), 2540, QString(), controls::sbrTime);
  StbEr->AddPanel(QString(), 2540, QString(), controls::sbrDate);
  StbEr->AddPanel(QStringLiteral("servername"), 2646, QStringLiteral("Server Name"));
}

// --- Start-up -------------------------------------------------------------------------

bool mdiOrMenu::takeInstanceLock() {
  QString path = options().instanceLockFile;
  if (path.isEmpty()) path = QDir::temp().filePath(QStringLiteral("rrstation.lock"));
  QDir().mkpath(QFileInfo(path).absolutePath());
  // One lock file however its folder is spelled.
  const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
  if (!folder.isEmpty()) path = QDir(folder).filePath(QFileInfo(path).fileName());
  auto lock = std::make_unique<QLockFile>(path);
  // A lock left by a copy that no longer runs is taken over; a running copy's is not.
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return false;
  instanceLock_ = std::move(lock);
  return true;
}

bool mdiOrMenu::loadCharacter(const QString& name, const QString& fileName) {
  try {
    Agent1->Load(name, QDir(characterFolder()).filePath(fileName));
    return true;
  } catch (const agent::Error& e) {
    // A missing character takes nothing else with it: the watches go on without it.
    qInfo("The assistant character %s is not available: %s", qPrintable(name), qPrintable(e.message()));
    return false;
  }
}

template <class T>
std::shared_ptr<T> mdiOrMenu::CreateComponent(const QString& classId) {
  std::shared_ptr<T> made = shell::ComponentRegistry::instance().Create<T>(classId);
  if (!made) {
    forms::MsgBox(QStringLiteral("Cannot create object ") + classId + QStringLiteral(". Register this DLL."),
                  forms::vbInformation, QStringLiteral("Notification"));
    throw StartupEnded{};
  }
  return made;
}

void mdiOrMenu::endStartUp() { forms::Unload(this); }

bool mdiOrMenu::Form_Load() {
  using namespace modGlobals;
  if (!takeInstanceLock()) {
    forms::MsgBox(QStringLiteral("Program is already loaded."), forms::vbInformation, QStringLiteral("Notification"));
    endStartUp();
    return false;
  }
  IsAllowEditAmount = true;
  loadCharacter(QStringLiteral("merlin"), QStringLiteral("merlin.acs"));
  placeCharacters();
  ComponentsReady = false;

  try {
    UserSession = CreateComponent<UserSessionComponent>(shell::classid::UserSession);
    UserSession->PasswordDeptCode = QStringLiteral("PACU");
    UserSession->hwndParentForm = this;
    UserSession->defaultDataFolder = options().dataFolder;
    UserSession->defaultDataFolderNamed = options().dataFolderNamed;
    UserSession->settingsFile = options().loginSettingsFile;
    UserSession->ShowMain();
    if (!UserSession->Connected) {
      forms::MsgBox(QStringLiteral("Connection Failed"));
      endStartUp();
      return false;
    }

    AllowReportPrint = true;
    ComponentsReady = true;
    StationCode = QStringLiteral("RR");
    StationName = QStringLiteral("RECOVERY ROOM");

    background_ = QPixmap(QDir(programFolder()).filePath(QStringLiteral("Main Menu1.jpg")));
    static_cast<BackgroundArea*>(mdiArea)->setPicture(background_);

    StbEr->Panels(2)->setText(UserSession->Initial);
    StbEr->Panels(3)->setText(UserSession->EmployeeName);
    StbEr->Panels(8)->setText(StbEr->Panels(8)->text() + QStringLiteral(" : ") + UserSession->ServerName);

    Conn().setCommandTimeout(120);
    Conn().CursorLocation = ado::adUseClient;

    GetServerDate();
    StbEr->Panels(7)->setToolTip(forms::Format(ServerDateTime, QStringLiteral("Long Date")));

    LoadSettings();

    setWindowTitle(shell::MainWindowTitle(Settings && Settings->ChangeNamePACU(), shell::ProgramVersion()));
    mnuStayLogbook->setText(StationLabel + QStringLiteral(" Stay Logbook"));

    createComponents();
    connectComponents();
  } catch (const StartupEnded&) {
    endStartUp();
    return false;
  } catch (const ado::Error& e) {
    ShowErrorMessage(e);
    endStartUp();
    return false;
  }

  GenieLoaded = false;
  // The discharge watch runs from the start, so "genie" is loaded and can announce.
  tmrChkDischarge->start();
  Timer1->start();
  // The next slip number follows the station's counter from the start, other workstations' slips included.
  Form_Activate();
  tmrChargeSlip->start();
  return true;
}

void mdiOrMenu::createComponents() {
  using namespace modGlobals;
  namespace id = shell::classid;
  DrugListByMode = CreateComponent<DrugListComponent>(Bygeneric ? id::GenericDrugList : id::DrugList);
  PatientSearch = CreateComponent<PatientSearchComponent>(id::PatientSearch);
  DrugData = CreateComponent<DrugComponent>(id::Drug);
  SupplyList = CreateComponent<DrugListComponent>(id::DrugList);
  LabResultViewer = CreateComponent<LabResultViewerComponent>(id::LabResultViewer);
  KeyFilter = CreateComponent<KeyPressComponent>(id::KeyPress);
  CodeSearch = CreateComponent<CodeSearchComponent>(id::CodeSearch);
  KeyFilter2 = CreateComponent<KeyPressComponent>(id::KeyPress);
  IcdSearch = CreateComponent<IcdCodeSearchComponent>(id::IcdCodeSearch);
  NurseRequest = CreateComponent<NurseRequestComponent>(id::NurseRequest);
  NurseResults = CreateComponent<NurseResultsComponent>(id::NurseResults);
  ConfinementResults = CreateComponent<ConfinementResultsComponent>(id::ConfinementResults);
  Confinement = CreateComponent<ConfinementComponent>(id::Confinement);
  ChargeSlipList = CreateComponent<ChargeSlipListComponent>(id::ChargeSlipList);
  IssuedMedicines = CreateComponent<IssuedMedicinesComponent>(id::IssuedMedicines);
  PatientRecord = CreateComponent<PatientRecordComponent>(id::PatientRecord);
}

void mdiOrMenu::connectComponents() {
  using namespace modGlobals;
  namespace id = shell::classid;
  IcdSearch->ActiveConnection = ConnPtr();
  CodeSearch->MTS_Server = MTSServerName;
  CodeSearch->SearchMode = true;
  CodeSearch->Initialize_Classes();
  CodeSearch->Connection = ConnPtr();
  CodeSearch->CompanyName = HospitalName;

  // The components handed the connection string work on this same connection.
  components::PublishConnection(ConnPtr());
  struct Link {
    QString classId;
    std::function<bool()> connect;
  };
  const QString drugList = Bygeneric ? id::GenericDrugList : id::DrugList;
  std::vector<Link> chain = {
      {id::PatientSearch,
       [] {
         PatientSearch->InitConnection(ConnPtr(), MTSServerName);
         const ado::ConnectionPtr& c = PatientSearch->connection();
         return c && c->State() == ado::adStateOpen;
       }},
      {id::Drug, [] { return DrugData->InitConnect(Conn().ConnectionString); }},
      {drugList, [] { return DrugListByMode->InitConnection(Conn().ConnectionString); }},
      {id::PatientRecord, [] { return PatientRecord->InitConnect(Conn().ConnectionString); }},
      {id::IssuedMedicines, [] { return IssuedMedicines->InitConnection(Conn().ConnectionString); }},
      {id::ChargeSlipList, [] { return ChargeSlipList->InitConnection(Conn().ConnectionString); }},
  };
  if (Bygeneric) chain.push_back({id::DrugList, [] { return SupplyList->InitConnection(Conn().ConnectionString); }});
  for (const Link& link : chain) {
    if (link.connect()) continue;
    // The program cannot work with a component that has no connection; it says which and ends.
    forms::MsgBox(QStringLiteral("Cannot connect ") + link.classId +
                      QStringLiteral(" to the server. The program cannot start without it."),
                  forms::vbCritical, QStringLiteral("Notification"));
    throw StartupEnded{};
  }
  // The second drug list serves the central supplies.
  SupplyList->DrugsORCSR = false;
}

void mdiOrMenu::Timer1_Timer() {
  Timer1->stop();
  forms::ShowModal(forms::Form<frmSplash>::instance());
  mnuOpen_Click();
  if (tmrChkDischarge->isActive() && !modGlobals::GenieLoaded) {
    modGlobals::GenieLoaded = loadCharacter(QStringLiteral("genie"), QStringLiteral("genie.acs"));
    placeCharacters();
  }
}

// --- While the program runs -----------------------------------------------------------

void mdiOrMenu::placeCharacters() {
  const QRect stage = fraCharacters->rect();
  // "merlin" at the foot of the stage, "genie" above it, clear of merlin's balloon.
  int bottom = stage.bottom() + 1 - kCharacterStageMargin;
  for (agent::Character* c : {Merlin(), Genie()}) {
    if (!c) continue;
    const QSize picture = c->File().frameSize;
    c->MoveTo(QPoint(stage.right() + 1 - kCharacterStageMargin - picture.width(), bottom - picture.height()));
    bottom -= picture.height() + kBalloonRoom;
  }
}

bool mdiOrMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fraCharacters) {
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
      // The MDI area gives the strip its room, or takes it back, at once: a
      // character shown now stands on the strip as it is laid out.
      if (QLayout* row = centralWidget()->layout()) {
        row->invalidate();
        row->activate();
      }
    } else if (event->type() == QEvent::Resize) {
      placeCharacters();
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void mdiOrMenu::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void mdiOrMenu::tmrChargeSlip_Timer() { Form_Activate(); }

void mdiOrMenu::Form_Activate() {
  if (shutDown_ || !modGlobals::ComponentsReady) return;
  try {
    ado::Recordset rs;
    rs.Open(QStringLiteral("Select ChargeSlip from STATION..tbRRChargeSlip"), modGlobals::Conn());
    const QString counter = rs.Eof() ? QString() : forms::VbText(rs.Fields(QStringLiteral("Chargeslip")).Value());
    const bool found = !rs.Eof();
    rs.Close();
    if (found) {
      // The number the next slip gets: numbers already carrying postings are passed over, as a posting draws.
      const QString number = core::NextFreeChargeSlip(counter.trimmed());
      lblCS[1]->clear();
      lblCS[1]->setText(number);
    }
  } catch (const ado::Error& e) {
    // The number on show stays; the next activation asks again.
    qInfo("The next charge slip number could not be read: %s", qPrintable(e.Description()));
  }
  // Picture2 is kept at the toolbar's right end by the toolbar's own layout.
}

void mdiOrMenu::SysInfo1_DisplayChanged() {
  QWidget* w = QApplication::activeWindow();
  if (!w) w = this;
  const QScreen* s = w->screen();
  if (!s) return;
  const QRect fitted = shell::RefitToWorkArea(w->geometry(), s->availableGeometry());
  if (fitted != w->geometry()) w->setGeometry(fitted);
}

agent::Character* mdiOrMenu::Merlin() const { return Agent1->Find(QStringLiteral("merlin")); }

agent::Character* mdiOrMenu::Genie() const { return Agent1->Find(QStringLiteral("genie")); }

bool mdiOrMenu::DischargeButtonShown() const { return cmdDischargeAction_->isVisible(); }

void mdiOrMenu::tmrChkDischarge_Timer() {
  try {
    runDischargeWatch();
  } catch (const ado::Error& e) {
    // The watch tells nobody; the next tick asks again.
    qInfo("The discharge watch could not ask the server: %s", qPrintable(e.Description()));
  }
}

void mdiOrMenu::runDischargeWatch() {
  using namespace modGlobals;
  ado::Recordset rs;
  rs.Open(QStringLiteral("Station..sp_Nurse_Get_Patient_ForDischarge ") + ado::Quote(StationCode), Conn(),
          ado::adOpenForwardOnly, ado::adLockReadOnly);
  if (rs.Eof()) {
    cmdDischargeAction_->setVisible(false);
    tmrDischarge->stop();
    if (agent::Character* genie = Genie()) {
      genie->Stop();
      genie->Hide();
    }
  } else {
    cmdDischargeAction_->setVisible(true);
    tmrDischarge->start();
    GetServerDate();
    const QDateTime goodUpTo = forms::ToDateTime(rs.Fields(QStringLiteral("Good Up To")).Value());
    const std::optional<qint64> minutes = shell::MinuteBoundaries(goodUpTo, ServerDateTime);
    agent::Character* genie = Genie();
    if (genie && minutes && *minutes >= shell::kGenieMinutes) {
      genie->Show();
      genie->setLanguageID(1033);
      genie->Play(QStringLiteral("announce"));
      genie->Speak(QStringLiteral("There are available patients ready to be discharge."));
      genie->Speak(QStringLiteral(" Double click me to view the list!"));
    }
  }
  rs.Close();
}

void mdiOrMenu::tmrDischarge_Timer() {
  QPalette p = cmdDischarge->palette();
  p.setColor(QPalette::Button, forms::VbColor(shell::BlinkColour(BlinkStep)));
  cmdDischarge->setPalette(p);
  BlinkStep = shell::NextBlinkStep(BlinkStep);
}

void mdiOrMenu::refreshCurrentAdmission() {
  using namespace modGlobals;
  const QString id = IDNum.trimmed();
  if (id.isEmpty() || !PatientSearch) return;
  if (PatientSearch->ValidateAdmission(id)) PatientSearch->Admission.Refresh();
}

void mdiOrMenu::cmdDischarge_Click() {
  if (!core::HasUserRight(core::UserRightCode::Discharge, QString())) {
    forms::MsgBox(core::Refusal::DischargePatients, forms::vbInformation, QStringLiteral("Notification"));
    return;
  }
  forms::Trapped([this] {
    forms::Open(core::mainwindows::frmDischargeComm);
    refreshCurrentAdmission();
  });
}

void mdiOrMenu::Agent1_DblClick(const QString& characterName) {
  if (characterName.compare(QLatin1String("merlin"), Qt::CaseInsensitive) == 0) {
    mnuListDischargeNotice_Click();
    return;
  }
  if (characterName.compare(QLatin1String("genie"), Qt::CaseInsensitive) != 0) return;
  if (!core::HasUserRight(core::UserRightCode::Discharge, QString())) {
    forms::MsgBox(core::Refusal::DischargePatientsLower, forms::vbInformation, QStringLiteral("Notification"));
    return;
  }
  if (agent::Character* genie = Genie()) {
    genie->Stop();
    genie->Hide();
  }
  // The watch waits while the discharge window is open, and whatever happens there it starts again.
  tmrChkDischarge->stop();
  forms::Trapped([this] {
    forms::Open(core::mainwindows::frmDischargeComm);
    if (!modGlobals::IDNum.trimmed().isEmpty() && modGlobals::PatientSearch &&
        modGlobals::PatientSearch->ValidateAdmission(modGlobals::IDNum.trimmed())) {
      modGlobals::PatientSearch->Admission.Refresh();
      tmrChkDischarge_Timer();
    }
  });
  tmrChkDischarge->start();
  tmrChkDischarge_Timer();
}

void mdiOrMenu::AnnounceNotice() {
  agent::Character* merlin = Merlin();
  if (!merlin) return;
  merlin->Show();
  merlin->Play(QStringLiteral("announce"));
  merlin->Speak(QStringLiteral("You have discharge notice."));
}

void mdiOrMenu::tmrNotice_Timer() {
  tmrNotice->stop();
  try {
    ado::RecordsetPtr rs = modGlobals::Conn().Execute(QStringLiteral("STATION..spRR_LoadDischargeNoticeCount "));
    if (rs->State() == ado::adStateOpen && !rs->Eof() &&
        rs->Fields(QStringLiteral("RecCount")).Value().toLongLong() > 0) {
      AnnounceNotice();
    } else if (agent::Character* merlin = Merlin()) {
      merlin->Stop();
      merlin->Hide();
    }
    if (rs->State() == ado::adStateOpen) rs->Close();
  } catch (const ado::Error& e) {
    qInfo("The discharge notices could not be counted: %s", qPrintable(e.Description()));
  }
  // Counted or not, the count comes round again.
  if (!shutDown_) tmrNotice->start();
}

void mdiOrMenu::mnuListDischargeNotice_Click() {
  tmrNotice->stop();
  if (agent::Character* merlin = Merlin()) {
    merlin->Stop();
    merlin->Hide();
  }
  forms::Trapped([this] {
    const core::DischargeNoticeChoice choice = forms::Open(core::mainwindows::frmDischargeNotice);
    if (choice.Valid) forms::Open(core::mainwindows::frmClearPatient, choice.IDNum);
  });
  tmrNotice_Timer();
}

void mdiOrMenu::mnuOpen_Click() {
  forms::Trapped([] { shell::OpenPatientList(); });
}

void mdiOrMenu::mnuExitApps_Click() { forms::Unload(this); }

// --- Shutdown -------------------------------------------------------------------------

void mdiOrMenu::closeEvent(QCloseEvent* event) {
  Form_Unload();
  event->accept();
}

void mdiOrMenu::Form_Unload() {
  using namespace modGlobals;
  if (shutDown_) return;
  shutDown_ = true;
  // Every timer stops before anything is let go, and none ticks again: the
  // start-up timer, the discharge watch and its blink, the notice count, the
  // next slip's refresh and the windows' own (the chart's header).
  forms::BeginShutdown(*this);
  // The windows go while the connection and the components are still there,
  // so that what a window does on its way (the chart sending the requests
  // the nurse chose to send) reaches the server.
  UnloadAllForms();

  // The nurse-activity components are told to end their work, each released right after.
  if (ComponentsReady) {
    if (NurseResults) NurseResults->Class_Terminate();
    NurseResults.reset();
    if (NurseRequest) NurseRequest->Class_Terminate();
    NurseRequest.reset();
    if (Confinement) Confinement->Class_Terminate();
    Confinement.reset();
    if (ConfinementResults) ConfinementResults->Class_Terminate();
    ConfinementResults.reset();
  }
  NurseResults.reset();
  NurseRequest.reset();
  Confinement.reset();
  ConfinementResults.reset();
  PatientSearch.reset();
  DrugData.reset();
  DrugListByMode.reset();
  SupplyList.reset();
  KeyFilter2.reset();
  KeyFilter.reset();
  UserSession.reset();
  CodeSearch.reset();
  LabResultViewer.reset();
  LabTabularFormat.reset();
  IcdSearch.reset();
  // These three would go with the program; the program ends with this window.
  ChargeSlipList.reset();
  IssuedMedicines.reset();
  PatientRecord.reset();
  components::WithdrawConnections();

  if (GenieLoaded) Agent1->Unload(QStringLiteral("Genie"));
  GenieLoaded = false;
  instanceLock_.reset();
}
