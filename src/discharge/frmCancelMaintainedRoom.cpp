/*
 * Shows the current patient's maintained room, its station and its rate, and revokes it by marking
 * it "C". The constructor lays out caption labels (0 to 2) beside value labels (3 to 5). Form_Load
 * fills the header, then the values. Revoke is enabled only while a room is read. The revoke runs
 * in one transaction that first checks the shown room still stands, and a reload puts the window
 * back on the room as it now is, or on none.
 */
#include "discharge/frmCancelMaintainedRoom.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/lookups_room.h"
#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "discharge/shared.h"
#include "platform/forms/format.h"
#include "platform/forms/toolkit.h"

frmCancelMaintainedRoom::frmCancelMaintainedRoom()
    : MaintainedRoomWindow(QStringLiteral("frmCancelMaintainedRoom"), QStringLiteral("Revoke/Cancel Maintained Room"),
                           QStringLiteral("&Revoke/Cancel")) {
  // Caption i sits in column 0 of row i and its value label, index i + 3, in column 1. For
  // example, row 2 pairs caption 2 with label 5.
  const char* const captions[3] = {"Maintained Rm.", "Station Name", "Rm. Rate"};
  for (int i = 0; i < 3; ++i) {
    rows->addWidget(lblMaintainedRoom.add(i, forms::Label(this, QString::fromLatin1(captions[i]))), i, 0);
    QLabel* value = lblMaintainedRoom.add(i + 3, forms::Label(this, QString()));
    value->setFrameShape(QFrame::StyledPanel);
    rows->addWidget(value, i, 1);
  }
  // Index 0 is Revoke/Cancel and index 1 closes the window; cmdOption_Click branches on exactly
  // these two.
  cmdOption.onEach(&QPushButton::clicked, this, [this](int Index) { cmdOption_Click(Index); });
}

void frmCancelMaintainedRoom::Form_Load() {
  LoadHeader();
  LoadMaintainedRoomDetails();
}

void frmCancelMaintainedRoom::LoadMaintainedRoomDetails() {
  const std::optional<modGlobals::MaintainedRoom> kept = modGlobals::ReadMaintainedRoom(admissionNumber(), &shown);
  // Only a room shown is revoked: none kept, or none left after a reload, leaves nothing to act on.
  cmdOption(0)->setEnabled(kept.has_value());
  if (!kept) return;
  lblMaintainedRoom(3)->setText(kept->OldRoomID);
  lblMaintainedRoom(4)->setText(kept->Station);
  // The rate gets thousands separators and two decimals, so 1234.5 shows as "1,234.50".
  lblMaintainedRoom(5)->setText(forms::Format(kept->RoomRate, QStringLiteral("#,##0.00")));
}

void frmCancelMaintainedRoom::cmdOption_Click(int Index) {
  if (Index == 1) {
    forms::Unload(this);
    return;
  }
  if (forms::MsgBox(QStringLiteral("Are you sure you want to revoke this maintained Room?"),
                    forms::vbYesNo | forms::vbQuestion, QStringLiteral("Message")) != forms::vbYes)
    return;
  // revoked is true only when the save lambda ran through to Commit. Otherwise the success message
  // and the unload below are skipped.
  const bool revoked = core::SaveOrReload(
      [&] {
        // The check and the mark share one transaction. If checkShown throws, Commit is never
        // reached and nothing is marked.
        ado::Transaction revoke(modGlobals::Conn());
        checkShown(QStringLiteral("Nothing was revoked; the window now shows the maintained room as it is."));
        modGlobals::MarkMaintainedRoom(admissionNumber(), discharge::EmployeeCode(), QStringLiteral("C"));
        revoke.Commit();
      },
      [&] {
        // Nothing here was typed: the window shows the room as it is now, or none.
        for (int i = 3; i <= 5; ++i) lblMaintainedRoom(i)->clear();
        // A reload that finds no room leaves the value labels empty and disables Revoke.
        LoadMaintainedRoomDetails();
      });
  if (!revoked) return;
  forms::MsgBox(QStringLiteral("Maintained Room Successfully REVOKE/CANCEL!"), forms::vbExclamation,
                QStringLiteral("Message"));
  forms::Unload(this);
}
