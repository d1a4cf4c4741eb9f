#pragma once
// The CDF figures of a patient: the hospital bill of the admission (charges
// less credits, by revenue group, from billing's transaction rows), the
// patient's total CDF, the CDF used, the balance and the bill after CDF.
//
//   if (modCDF::Get_CDF(IDNum, HospNum)) ...   // a CDF with a balance: the CDF button is enabled
//   forms::ShowModal(forms::Form<frmCdfViewing>::instance());
//
// Get_CDF sets the five figures of the one frmCdfViewing and keeps nothing
// itself. A query that fails is reported (ShowErrorMessage) and answers
// false. A missing amount (no row of the used CDF, a Null) counts 0.

#include <QString>
#include <array>

namespace modCDF {

// The text in capitals without surrounding blanks.
QString UTrim(const QString& Text);

// The revenue groups a transaction row's amount counts in: 17 charge groups
// (to Other), then 9 credit groups; None: the row counts nowhere.
enum Group {
  X1,
  X2,
  X3,
  X4,
  X5,
  X6,
  X7,
  X8,
  X9,
  Y1,
  Y2,
  Y3,
  Y4,
  Y5,
  Y6,
  MD,
  Other,
  Z1,
  Z2,
  Z3,
  Z4,
  Z5,
  Z6,
  Z7,
  Z8,
  CP,
  None,
};
constexpr int kGroups = None;
constexpr int kChargeGroups = Other + 1;

// One transaction row as the grouping reads it (texts as they came).
struct TransactionRow {
  QString RevenueID, ItemID, LocationID, DrCr, LGRP;
  double hemorequest = 0;
};
// The group of a row: the first rule that matches, on the UTrim-ed texts.
Group GroupOf(const TransactionRow& row);

// The group totals and what they make.
struct Totals {
  std::array<double, kGroups> group{};
  void Add(Group g, double amount) {
    if (g != None) group[g] += amount;
  }
  double Charges() const;
  double Credits() const;
  // Charges less the size of the credits.
  double HospBill() const;
};

// The five figures.
struct Figures {
  double HospBill = 0, TotalCDF = 0, PaidCDF = 0, CDFBalance = 0, NetHospBill = 0;
  bool HasCDF = false;
  // A CDF with a balance.
  bool Result() const { return HasCDF && CDFBalance != 0; }
};
// The figures from the totals, the CDF entries' total and the CDF used
// (added to the CP total with that total's sign when above 0). The bill
// after CDF takes both the total and the used CDF off the bill.
Figures Compute(const Totals& totals, bool hasCDF, double totalCDF, double utilized);

// The transaction rows of the admission (the consolidated procedure for an
// out-patient number, ending in "B"), summed by group.
Totals ReadTotals(const QString& IDNum);

bool Get_CDF(const QString& IDNum, const QString& HospNum);

}  // namespace modCDF
