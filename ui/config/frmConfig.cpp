/*
 * Builds the settings dialog from four group boxes, fills them from main_.Settings, judges fields
 * as they are left and judges them again on ＯＫ. OnOK checks in a fixed order: completeness, number
 * ranges, the two PAT folders, then folder creation. Only when all of these pass do TakeBack and
 * SaveSettings run, so a refusal at any step leaves the stored settings as they were. Refuse shows
 * a warning and puts the focus on the box at fault. Folder choice goes through picker_, and
 * CheckField marks boxes through an "invalid" property that the dialog's style sheet matches.
 */
#include "ui/config/frmConfig.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QStyle>
#include <QToolTip>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "core/AtomicFile.h"
#include "core/Text.h"
#include "core/VbNumber.h"
#include "core/clsCommon.h"
#include "ui/UiStyle.h"
#include "ui/config/clsBrowsFolder.h"
#include "windowlogic/config/SettingsInput.h"

namespace velmora {
namespace {

using ui::Q;
using ui::S;

// Shown when ＯＫ finds the credentials incomplete; kPleaseEnter is the close box's reminder for the
// same test.
const char* const kIncomplete = "利用に必要な情報が入力されていません";
const char* const kPleaseEnter = "加入者番号、暗証番号、利用者IDを入力してください";
const QString kFolderTip = QStringLiteral("PATオッズの出力フォルダを指定します");

// A folder text without its trailing separator (the root stays "/").
QString WithoutTrailingSeparator(QString folder) {
  // The size() > 1 test keeps a lone "/" or "\" as it is; only one trailing separator is removed,
  // so "a/b//" becomes "a/b/".
  if (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))) folder.chop(1);
  return folder;
}

QLineEdit* DigitsBox(QWidget* parent, const QString& name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  // The pattern accepts only digits, the empty text included, so ranges are left to CheckNumber;
  // the validator is parented to the box and goes with it.
  box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
  return box;
}

// A folder box wide enough for its path (up to half the screen), showing
// the path from its start.
void FitToText(QLineEdit* box) {
  constexpr int kFrame = 16;
  // Without a screen the half width falls back to 640 pixels.
  const int half = box->screen() ? box->screen()->availableGeometry().width() / 2 : 640;
  const int needed = box->fontMetrics().horizontalAdvance(box->text()) + kFrame;
  // The lower bound is ui::Twips(3000), and the max keeps the upper bound at least that large, so
  // std::clamp's rule lo <= hi holds even on a narrow screen.
  box->setMinimumWidth(std::clamp(needed, ui::Twips(3000), std::max(half, ui::Twips(3000))));
  // Cursor at 0 so a long path shows its start rather than its end.
  box->setCursorPosition(0);
}

QCheckBox* Check(QWidget* parent, const QString& name, const QString& caption) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  return box;
}

QLabel* Label(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

}  // namespace

// picker_ wraps mShowDialog; OnBrowse reaches the folder dialog only through it.
frmConfig::frmConfig(mMain& main, UserInterface& ui, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      main_(main),
      ui_(ui),
      picker_([](clsBrowsFolder& b) { return b.mShowDialog(); }) {
  setObjectName(QStringLiteral("frmConfig"));
  setWindowTitle(QStringLiteral("環境設定"));
  setWindowIcon(ui::VelmoraIcon());
  setModal(true);

  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(BuildUser());
  left->addWidget(BuildOdds());
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(BuildNetwork());
  right->addWidget(BuildView());
  right->addStretch();
  columns->addLayout(left);
  columns->addLayout(right);

  auto* ok = new QPushButton(QStringLiteral("ＯＫ"), this);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  connect(ok, &QPushButton::clicked, this, &frmConfig::OnOK);
  connect(cancel, &QPushButton::clicked, this, &frmConfig::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  // The reason a field was refused as it was left, in red under the fields.
  lblCheck_ = new QLabel(this);
  lblCheck_->setObjectName(QStringLiteral("lblCheck"));
  lblCheck_->setWordWrap(true);
  lblCheck_->setStyleSheet(QStringLiteral("color: #c00000;"));
  // CheckField sets and clears the "invalid" property that this rule matches; a change in the
  // property takes effect only after the box is repolished.
  setStyleSheet(QStringLiteral("QLineEdit[invalid=\"true\"] { background: #ffe0e0; }"));
  auto* all = new QVBoxLayout(this);
  all->addLayout(columns);
  all->addWidget(lblCheck_);
  all->addLayout(buttons);
  // SetFixedSize makes the dialog take its layout's size hint, so the dialog grows when FitToText
  // widens a folder box.
  all->setSizeConstraint(QLayout::SetFixedSize);
  Fill();
  // Only these eight boxes are judged as they are left; the folder boxes are judged only on ＯＫ,
  // and the URL box is never judged.
  for (QLineEdit* box : {txtID_[0], txtID_[1], txtID_[2], txtID_[3], txtID_[4], txtTimeout_[0], txtTimeout_[1], txtWait_}) {
    // The tooltips set by the Build functions are saved as "tip", so CheckField can put them back
    // once a reason clears.
    box->setProperty("tip", box->toolTip());
    connect(box, &QLineEdit::editingFinished, this, [this, box] { CheckField(box); });
  }
}

QWidget* frmConfig::BuildUser() {
  auto* frame = new QGroupBox(QStringLiteral("利用者情報"), this);
  auto* grid = new QGridLayout(frame);
  // Index 0 is the member number, 1 the PIN, and 2 to 4 the year, month and day of the birth date;
  // IsComplete, FieldReason, CheckField and TakeBack all rely on this order.
  for (int i = 0; i < 5; ++i) txtID_[static_cast<std::size_t>(i)] = DigitsBox(frame, QStringLiteral("txtID%1").arg(i));
  txtID_[0]->setAlignment(Qt::AlignRight);
  txtID_[1]->setEchoMode(QLineEdit::Password);
  txtID_[1]->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
  grid->addWidget(Label(frame, QStringLiteral("加入者番号")), 0, 0);
  grid->addWidget(txtID_[0], 0, 1, 1, 5);
  grid->addWidget(Label(frame, QStringLiteral("暗証番号")), 1, 0);
  grid->addWidget(txtID_[1], 1, 1, 1, 5);
  grid->addWidget(Label(frame, QStringLiteral("利用者ID（生年月日 ←西暦)")), 2, 0, 1, 6);
  const QString units[] = {QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")};
  for (int i = 0; i < 3; ++i) {
    QLineEdit* box = txtID_[static_cast<std::size_t>(i + 2)];
    box->setToolTip(QStringLiteral("yyyy/mm/ddの形式"));
    box->setFixedWidth(i == 0 ? ui::Twips(720) : ui::Twips(480));
    // Column i*2 holds the box and column i*2+1 its unit, so year, month and day fill columns 0 to
    // 5, the span used by the rows above.
    grid->addWidget(box, 3, i * 2);
    grid->addWidget(Label(frame, units[i]), 3, i * 2 + 1);
  }
  return frame;
}

QWidget* frmConfig::BuildOdds() {
  auto* frame = new QGroupBox(QStringLiteral("オッズ"), this);
  auto* grid = new QGridLayout(frame);
  const QString layouts[] = {QStringLiteral("PAT98形式"), QStringLiteral("PAT V50形式")};
  for (int i = 0; i < 2; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    // Slot 0 is the PAT98 layout and slot 1 PAT V50; MakeOutputFolders names the layouts in the
    // same order in its messages.
    chkPAT_[slot] = Check(frame, QStringLiteral("chkPAT%1").arg(i), layouts[i]);
    txtPAT_[slot] = new QLineEdit(frame);
    txtPAT_[slot]->setObjectName(QStringLiteral("txtPAT%1").arg(i));
    txtPAT_[slot]->setToolTip(kFolderTip);
    txtPAT_[slot]->setMinimumWidth(ui::Twips(3000));
    auto* browse = new QPushButton(QStringLiteral("参照"), frame);
    browse->setObjectName(QStringLiteral("btnREF%1").arg(i));
    // i is captured by value, so each 参照 button browses its own box.
    connect(browse, &QPushButton::clicked, this, [this, i] { OnBrowse(i); });
    grid->addWidget(chkPAT_[slot], i * 2, 0, 1, 2);
    grid->addWidget(txtPAT_[slot], i * 2 + 1, 0);
    grid->addWidget(browse, i * 2 + 1, 1);
  }
  // ckOpt_[0] and [1] here and ckOpt_[2] and [3] in BuildView map to Option1 to Option4 in Fill
  // and TakeBack.
  ckOpt_[0] = Check(frame, QStringLiteral("ckOpt0"), QStringLiteral("場コードをPATにあわせる(推奨)"));
  ckOpt_[1] = Check(frame, QStringLiteral("ckOpt1"), QStringLiteral("自動的にオッズを出力"));
  grid->addWidget(ckOpt_[0], 4, 0, 1, 2);
  grid->addWidget(ckOpt_[1], 5, 0, 1, 2);
  return frame;
}

QWidget* frmConfig::BuildNetwork() {
  auto* frame = new QGroupBox(QStringLiteral("ネットワークの設定"), this);
  auto* grid = new QGridLayout(frame);
  const QString captions[] = {QStringLiteral("接続ﾀｲﾑｱｳﾄ"), QStringLiteral("受信ﾀｲﾑｱｳﾄ")};
  for (int i = 0; i < 2; ++i) {
    QLineEdit*& box = txtTimeout_[static_cast<std::size_t>(i)];
    box = DigitsBox(frame, QStringLiteral("txtTimeout%1").arg(i));
    box->setFixedWidth(ui::Twips(720));
    grid->addWidget(Label(frame, captions[i]), i, 0);
    grid->addWidget(box, i, 1);
    grid->addWidget(Label(frame, QStringLiteral("秒")), i, 2);
  }
  ckOptNet_ = Check(frame, QStringLiteral("ckOptNet"), QStringLiteral("Proxy経由で接続"));
  grid->addWidget(ckOptNet_, 2, 0, 1, 3);
  txtWait_ = DigitsBox(frame, QStringLiteral("txtWait"));
  txtWait_->setFixedWidth(ui::Twips(720));
  txtWait_->setToolTip(QStringLiteral("この値を変更するとSPAT4サイトをブラウザで開くときのID送信時間を変更できます"));
  grid->addWidget(Label(frame, QStringLiteral("ﾛｸﾞｲﾝｳｪｲﾄ")), 3, 0);
  grid->addWidget(txtWait_, 3, 1);
  grid->addWidget(Label(frame, QStringLiteral("ms (既定値推奨)")), 3, 2);
  txtUrl_ = new QLineEdit(frame);
  txtUrl_->setObjectName(QStringLiteral("txtUrl"));
  grid->addWidget(Label(frame, QStringLiteral("ユーザー登録サイト")), 4, 0, 1, 3);
  grid->addWidget(txtUrl_, 5, 0, 1, 3);
  return frame;
}

QWidget* frmConfig::BuildView() {
  auto* frame = new QGroupBox(QStringLiteral("表示・操作"), this);
  auto* column = new QVBoxLayout(frame);
  optFont_ = new QButtonGroup(frame);
  const QString sizes[] = {QStringLiteral("小さいフォント(7pt)"), QStringLiteral("標準フォント(9pt)"),
                           QStringLiteral("大きいフォント(11pt)")};
  for (int i = 0; i < 3; ++i) {
    auto* option = new QRadioButton(sizes[i], frame);
    option->setObjectName(QStringLiteral("optFont%1").arg(i));
    // Button ids 0 to 2 equal the stored Font value, so Fill checks button(s.Font) and TakeBack
    // reads checkedId().
    optFont_->addButton(option, i);
    column->addWidget(option);
  }
  ckOpt_[2] = Check(frame, QStringLiteral("ckOpt2"), QStringLiteral("ホイールを利用する(Intelli Mouse)"));
  ckOpt_[3] = Check(frame, QStringLiteral("ckOpt3"), QStringLiteral("HTMLファイルを残す(OFF推奨)"));
  ckOpt_[3]->setToolTip(
      QStringLiteral("SPAT4からダウンロードした出馬表やオッズの元ファイルです。残しておくとHDD容量を食います"));
  column->addWidget(ckOpt_[2]);
  column->addWidget(ckOpt_[3]);
  ckHistory_ = Check(frame, QStringLiteral("ckHistory"), QStringLiteral("自動ダウンロードのたびにオッズ履歴を更新"));
  ckHistory_->setToolTip(QStringLiteral(
      "その日のレースファイルとオッズの推移を、日をまたいだオッズ履歴のデータベースに取り込みます"
      "（過去の成績、velmora-cli history query）"));
  column->addWidget(ckHistory_);
  return frame;
}

void frmConfig::Fill() {
  const Settings& s = main_.Settings;
  // Zero counts as unset and shows an empty box; otherwise the ID is padded to 8 digits and the
  // PIN to 4, so an ID of 1234 shows as 00001234.
  txtID_[0]->setText(s.ID == 0 ? QString() : Q(FormatZeroPad(s.ID, 8)));
  txtID_[1]->setText(s.Pass == 0 ? QString() : Q(FormatZeroPad(s.Pass, 4)));
  // An empty birth date leaves all three date boxes empty.
  const bool born = !s.Birth.IsEmpty();
  txtID_[2]->setText(born ? Q(s.Birth.Format("yyyy")) : QString());
  txtID_[3]->setText(born ? Q(s.Birth.Format("mm")) : QString());
  txtID_[4]->setText(born ? Q(s.Birth.Format("dd")) : QString());
  chkPAT_[0]->setChecked(s.PAT1 == 1);
  chkPAT_[1]->setChecked(s.PAT2 == 1);
  txtPAT_[0]->setText(Q(s.Output1));
  txtPAT_[1]->setText(Q(s.Output2));
  // Runs after the texts are set, because the width is measured from the path.
  for (QLineEdit* box : txtPAT_) FitToText(box);
  txtTimeout_[0]->setText(QString::number(s.TimeOut1));
  txtTimeout_[1]->setText(QString::number(s.TimeOut2));
  ckOptNet_->setChecked(s.Proxy == 1);
  txtWait_->setText(QString::number(s.LoginWait));
  txtUrl_->setText(Q(s.UserUrl));
  // A Font value outside 0 to 2 matches no button and leaves none checked.
  if (QAbstractButton* font = optFont_->button(s.Font)) font->setChecked(true);
  const std::int32_t options[] = {s.Option1, s.Option2, s.Option3, s.Option4};
  for (std::size_t i = 0; i < ckOpt_.size(); ++i) ckOpt_[i]->setChecked(options[i] == 1);
  ckHistory_->setChecked(s.HistoryUpdate == 1);
}

bool frmConfig::IsComplete() const {
  // Joins the three boxes as year/month/day, the same text that TakeBack parses.
  const QString birth = txtID_[2]->text() + QLatin1Char('/') + txtID_[3]->text() + QLatin1Char('/') + txtID_[4]->text();
  // Complete means a non-empty member number and PIN and a birth date that DateTime::Parse
  // accepts; ranges are left to CheckNumbers.
  return !txtID_[0]->text().isEmpty() && !txtID_[1]->text().isEmpty() && DateTime::Parse(S(birth)).has_value();
}

// Pairs each number box with its field rule. CheckNumbers walks the pairs in this order, so the
// first bad box gets the focus, and FieldReason uses them to find a box's rule.
std::vector<std::pair<QLineEdit*, const NumberField*>> frmConfig::NumberBoxes() const {
  return {{txtID_[0], &kMemberIdField},
          {txtID_[1], &kPinField},
          {txtTimeout_[0], &kConnectTimeoutField},
          {txtTimeout_[1], &kReceiveTimeoutField},
          {txtWait_, &kLoginWaitField}};
}

bool frmConfig::Refuse(QLineEdit* box, const std::string& message) {
  // Returns false so a caller can return Refuse(...) directly as its own failure.
  ui_.ShowMessage(message, S(ui::MessageCaption()), MessageIcon::Warning, MessageButtons::Ok);
  box->setFocus();
  box->selectAll();
  return false;
}

bool frmConfig::CheckNumbers() {
  for (const auto& [box, field] : NumberBoxes()) {
    // Stops at the first box that fails.
    if (const NumberCheck check = CheckNumber(*field, S(box->text())); !check.Ok()) return Refuse(box, check.error);
  }
  return true;
}

// Both layouts ticked with one folder would overwrite each other's files.
bool frmConfig::CheckPatFolders() {
  const std::string message =
      PatFoldersMessage(chkPAT_[0]->isChecked(), S(txtPAT_[0]->text()), chkPAT_[1]->isChecked(), S(txtPAT_[1]->text()));
  // An empty message accepts the pair; a refusal puts the focus on the second folder box.
  return message.empty() || Refuse(txtPAT_[1], message);
}

// The output folders are made before anything is saved, so that a folder
// that cannot be made keeps the dialog open with the settings unchanged.
bool frmConfig::MakeOutputFolders() {
  clsCommon common(main_.Env());
  const char* layouts[] = {"PAT98形式", "PAT V50形式"};
  for (std::size_t i = 0; i < txtPAT_.size(); ++i) {
    QLineEdit* box = txtPAT_[i];
    // The trimmed text stays in the box even if a later step refuses, and it is the text TakeBack
    // saves.
    box->setText(WithoutTrailingSeparator(box->text()));
    const std::string folder = S(box->text());
    // An empty box is skipped; the first folder that cannot be made stops the loop, so PAT V50's
    // folder is not tried after PAT98's fails.
    if (!folder.empty() && !common.MakeFolders(PathFromUtf8(folder + "/")))
      return Refuse(box, FolderMessage(layouts[i], folder));
  }
  return true;
}

void frmConfig::TakeBack() {
  Settings& s = main_.Settings;
  // Each number is taken only when CheckNumber yields a value, otherwise the old setting stays;
  // after CheckNumbers has passed, every number should be taken.
  if (auto id = CheckNumber(kMemberIdField, S(txtID_[0]->text())).value) s.ID = *id;
  if (auto pass = CheckNumber(kPinField, S(txtID_[1]->text())).value) s.Pass = *pass;
  const QString birth = txtID_[2]->text() + QLatin1Char('/') + txtID_[3]->text() + QLatin1Char('/') + txtID_[4]->text();
  // A date that does not parse keeps the old Birth.
  if (auto date = DateTime::Parse(S(birth))) s.Birth = *date;
  s.PAT1 = chkPAT_[0]->isChecked() ? 1 : 0;
  s.PAT2 = chkPAT_[1]->isChecked() ? 1 : 0;
  s.Output1 = S(txtPAT_[0]->text());
  s.Output2 = S(txtPAT_[1]->text());
  if (auto v = CheckNumber(kConnectTimeoutField, S(txtTimeout_[0]->text())).value) s.TimeOut1 = *v;
  if (auto v = CheckNumber(kReceiveTimeoutField, S(txtTimeout_[1]->text())).value) s.TimeOut2 = *v;
  s.Proxy = ckOptNet_->isChecked() ? 1 : 0;
  if (auto v = CheckNumber(kLoginWaitField, S(txtWait_->text())).value) s.LoginWait = *v;
  s.UserUrl = S(txtUrl_->text());
  // checkedId() is -1 when no button is checked, and the old font then stays.
  if (optFont_->checkedId() >= 0) s.Font = optFont_->checkedId();
  std::int32_t* options[] = {&s.Option1, &s.Option2, &s.Option3, &s.Option4};
  for (std::size_t i = 0; i < ckOpt_.size(); ++i) *options[i] = ckOpt_[i]->isChecked() ? 1 : 0;
  s.HistoryUpdate = ckHistory_->isChecked() ? 1 : 0;
}

void frmConfig::OnOK() {
  if (!IsComplete()) {
    ui_.ShowMessage(kIncomplete, S(ui::MessageCaption()), MessageIcon::Warning, MessageButtons::Ok);
    return;
  }
  // Short-circuit order: a later check runs only if the earlier ones pass, so no folder is made
  // when a number or the folder pair is refused.
  if (!CheckNumbers() || !CheckPatFolders() || !MakeOutputFolders()) return;
  TakeBack();
  // TakeBack changes only the settings in memory; SaveSettings then stores them.
  main_.SaveSettings();
  accept();
}

void frmConfig::OnBrowse(int index) {
  clsBrowsFolder browse;
  browse.pDialogTitle = QStringLiteral("ﾌｫﾙﾀﾞを指定してください");
  // The picker opens in the folder the box names; an empty box opens it in
  // the program's output folder.
  const QString named = txtPAT_[static_cast<std::size_t>(index)]->text();
  browse.pUseDir = true;
  // An empty box opens the picker at the program's output folder; StartFolder then falls back to
  // the nearest folder that exists.
  browse.pUseInitDir = named.isEmpty() ? Q(PathToUtf8(main_.Env().programFolder.OutputFolder())) : named;
  browse.pTarget = this;
  // A cancel leaves the box unchanged.
  if (!picker_(browse)) return;
  QLineEdit* box = txtPAT_[static_cast<std::size_t>(index)];
  // pPathName carries native separators, so the box shows the platform's form.
  box->setText(browse.pPathName());
  FitToText(box);
}

// ｷｬﾝｾﾙ (and Esc) closes without a word; the close box still reminds of
// missing credentials, and closes all the same.
void frmConfig::closeEvent(QCloseEvent* event) {
  // Only a reminder: the event is passed on unchanged, so the dialog closes either way.
  if (!IsComplete()) ui_.ShowMessage(kPleaseEnter, S(ui::MessageCaption()), MessageIcon::Warning, MessageButtons::Ok);
  QDialog::closeEvent(event);
}

// Why the box's text cannot be taken, or "": as the box is left, before ＯＫ.
std::string frmConfig::FieldReason(QLineEdit* box) const {
  for (const auto& [numberBox, field] : NumberBoxes()) {
    // A number box gets CheckNumber's error, which is empty when the text is accepted.
    if (numberBox == box) return CheckNumber(*field, S(box->text())).error;
  }
  const BirthPart parts[] = {BirthPart::Year, BirthPart::Month, BirthPart::Day};
  for (std::size_t i = 0; i < 3; ++i) {
    if (txtID_[i + 2] != box) continue;
    std::string reason = CheckBirthPart(parts[i], S(box->text()));
    // The whole date is checked only when the part itself passes, so a part's own reason comes
    // first.
    if (reason.empty()) reason = CheckBirthDate(S(txtID_[2]->text()), S(txtID_[3]->text()), S(txtID_[4]->text()));
    return reason;
  }
  // Boxes with no rule, such as the folder boxes and the URL box, never have a reason.
  return {};
}

void frmConfig::CheckField(QLineEdit* box) {
  const std::string reason = FieldReason(box);
  const bool bad = !reason.empty();
  // The birth date's boxes are judged together: all three follow the last word.
  std::vector<QLineEdit*> marked{box};
  if (box == txtID_[2] || box == txtID_[3] || box == txtID_[4]) marked = {txtID_[2], txtID_[3], txtID_[4]};
  for (QLineEdit* b : marked) {
    // The box just left uses the reason already computed; its two siblings are judged again, so
    // fixing the day also clears a month mark that came from the same bad date.
    const bool mark = b == box ? bad : !FieldReason(b).empty();
    // A mark that has not changed skips the repolish.
    if (b->property("invalid").toBool() == mark) continue;
    b->setProperty("invalid", mark);
    // Unpolish then polish applies the style sheet again, so the background follows the new
    // property value.
    b->style()->unpolish(b);
    b->style()->polish(b);
  }
  // Puts back the tip saved in the constructor once the reason clears.
  box->setToolTip(bad ? Q(reason) : box->property("tip").toString());
  lblCheck_->setText(bad ? Q(reason) : QString());
  // The popup appears just below the box's lower left corner.
  if (bad) QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), Q(reason), box);
}

void frmConfig::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centres the dialog after it is shown, when rect() has its fixed layout size.
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void InstallFirstRunDialog(mMain& main, UserInterface& ui) {
  // The hook captures ui by reference, so ui must outlive every call of the hook; each call runs a
  // new modal dialog.
  main.Hooks.firstRun = [&ui](mMain& m) {
    frmConfig dialog(m, ui);
    dialog.exec();
  };
}

}  // namespace velmora
