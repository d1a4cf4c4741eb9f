/*
 * Builds and paints the splash dialog, a frameless, fixed-size window over the main window that
 * paints its own background, caption and station subtitle. It shows the version line and unloads
 * itself through forms::Form half a second after it is built. Both the PACU button and the painted
 * subtitle follow the settings' ChangeNamePACU, read once when the dialog is built and again on
 * every paint.
 */
#include "shell/frmSplash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "core/clsSettings.h"
#include "core/modGlobals.h"
#include "platform/forms/forms.h"
#include "platform/forms/widgets.h"
#include "shell/mdiOrMenu.h"

frmSplash::frmSplash() : QDialog(forms::MainWindow(), Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmSplash"));
  // Frameless: the title is not on show, but the picture paints it, so the
  // splash names the program as the main window's caption does.
  setWindowTitle(shell::kSuiteTitle);
  // The painted text rows sit at fixed heights (y 40 and 86) chosen for this size; the wave scales
  // with the widget.
  setFixedSize(520, 300);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 12);
  // The stretches above and below the button centre it in the space over the version line.
  layout->addStretch(1);
  cmdPACU = new QPushButton(QStringLiteral("BRISA PACU"), this);
  cmdPACU->setObjectName(QStringLiteral("cmdPACU"));
  cmdPACU->setFlat(true);
  cmdPACU->setFocusPolicy(Qt::NoFocus);
  QFont big = cmdPACU->font();
  big.setPointSize(18);
  big.setBold(true);
  cmdPACU->setFont(big);
  cmdPACU->setStyleSheet(QStringLiteral("color: #1f4e5f; border: none;"));
  layout->addWidget(cmdPACU, 0, Qt::AlignHCenter);
  layout->addStretch(1);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setStyleSheet(QStringLiteral("color: #2c5566;"));
  Label1->setText(QStringLiteral("Version %1   -   Loading the patient list ...").arg(shell::ProgramVersion()));
  layout->addWidget(Label1);

  // With no settings loaded the station counts as not PACU, so the button stays hidden and the
  // subtitle reads "Recovery Room".
  const bool pacu = modGlobals::Settings && modGlobals::Settings->ChangeNamePACU();
  cmdPACU->setVisible(pacu);

  forms::CenterOnScreen(*this);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // The timer belongs to the dialog and gives the splash its half second on screen.
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
  Timer1->start();
}

void frmSplash::Timer1_Timer() {
  // Stopped before the unload so the tick runs only once.
  Timer1->stop();
  forms::Form<frmSplash>::unload();
}

void frmSplash::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient wash(0, 0, width(), height());
  wash.setColorAt(0.0, QColor(0xEE, 0xF5, 0xF7));
  wash.setColorAt(1.0, QColor(0xB4, 0xD0, 0xDB));
  p.fillRect(rect(), wash);
  QPainterPath wave;
  // On the 300-pixel height the wave starts at y 216 and ends at y 210, then closes along the
  // bottom edge; it is filled with a translucent colour (alpha 90) over the gradient.
  wave.moveTo(0, height() * 0.72);
  wave.cubicTo(width() * 0.3, height() * 0.62, width() * 0.6, height() * 0.86, width(), height() * 0.70);
  wave.lineTo(width(), height());
  wave.lineTo(0, height());
  wave.closeSubpath();
  p.fillPath(wave, QColor(0x6C, 0x9F, 0xB2, 90));
  p.setPen(QColor(0x1F, 0x4E, 0x5F));
  QFont title = font();
  title.setPointSize(20);
  title.setBold(true);
  p.setFont(title);
  // The caption comes from windowTitle(), so it is always the suite title set in the constructor.
  p.drawText(QRect(0, 40, width(), 40), Qt::AlignCenter, windowTitle());
  QFont sub = font();
  sub.setPointSize(13);
  p.setFont(sub);
  const bool pacu = modGlobals::Settings && modGlobals::Settings->ChangeNamePACU();
  p.drawText(QRect(0, 86, width(), 30), Qt::AlignCenter,
             pacu ? QStringLiteral("PACU") : QStringLiteral("Recovery Room"));
  p.setPen(QPen(QColor(0x1F, 0x4E, 0x5F, 60), 1));
  // Shrunk by one pixel so the right and bottom edges of the one-pixel border fall inside the
  // widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}
