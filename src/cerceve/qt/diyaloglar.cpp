#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include <QAbstractButton>
#include <QPushButton>

#include "cekirdek/mesajlar.hpp"
#include "cerceve/betikli_diyalog.hpp"
#include "cerceve/qt/ic.hpp"

namespace tessaravondel_lib::cerceve::qt {

namespace {

QString filtre_metni(const DiyalogAyarlari& a) {
  QStringList parcalar;
  for (const auto& f : a.filtreler) {
    QStringList desen;
    for (const auto& u : f.uzantilar) desen << (u == "*" ? QStringLiteral("*") : QStringLiteral("*.") + qs(u));
    parcalar << qs(f.ad) + " (" + desen.join(' ') + ")";
  }
  return parcalar.join(";;");
}

QString baslangic(const DiyalogAyarlari& a) {
  QString d = a.baslangic_dizini ? QString::fromStdString(a.baslangic_dizini->string()) : QString();
  if (!a.onerilen_ad.empty()) d = d.isEmpty() ? qs(a.onerilen_ad) : d + "/" + qs(a.onerilen_ad);
  return d;
}

}  // namespace

void QtDiyaloglar::mesaj_kutusu_goster(std::string baslik, std::string metin, MesajTuru tur) {
  p_.ana_is_parcacigina_gonder([baslik = std::move(baslik), metin = std::move(metin), tur] {
    const auto simge = tur == MesajTuru::Hata    ? QMessageBox::Critical
                       : tur == MesajTuru::Uyari ? QMessageBox::Warning
                                                 : QMessageBox::Information;
    auto* kutu = new QMessageBox(simge, qs(baslik), qs(metin), QMessageBox::Ok);
    kutu->setAttribute(Qt::WA_DeleteOnClose);
    kutu->open();  // returns at once; the menu stays usable
  });
}

QMessageBox* cokme_sorusu_yap(QWidget* ebeveyn, std::function<void()> cik, std::function<void()> yeniden_yukle) {
  const bool tr = DIL_TURKCE.load(std::memory_order_relaxed);
  auto* kutu = new QMessageBox(QMessageBox::Critical, qs(ceviri("pencere.sayfa-coktu", tr)),
                               qs(ceviri("pencere.sayfa-yine-coktu", tr)), QMessageBox::NoButton, ebeveyn);
  kutu->setAttribute(Qt::WA_DeleteOnClose);
  QPushButton* cik_dugmesi = kutu->addButton(qs(ceviri("pencere.cik", tr)), QMessageBox::AcceptRole);
  QPushButton* yukle_dugmesi = kutu->addButton(qs(ceviri("pencere.yeniden-yukle", tr)), QMessageBox::RejectRole);
  kutu->setDefaultButton(cik_dugmesi);
  kutu->setEscapeButton(yukle_dugmesi);
  QObject::connect(kutu, &QMessageBox::buttonClicked, kutu,
                   [cik_dugmesi, yukle_dugmesi, cik = std::move(cik), yukle = std::move(yeniden_yukle)](QAbstractButton* d) {
                     if (d == cik_dugmesi && cik) cik();
                     if (d == yukle_dugmesi && yukle) yukle();
                   });
  return kutu;
}

// A dialog runs its own loop on the GUI thread; the worker that asked waits for the choice for
// as long as the user takes.
std::optional<std::filesystem::path> QtDiyaloglar::diyalog(std::function<QString()> f) {
  if (p_.ana_is_parcacigindami()) {
    const QString s = f();
    return s.isEmpty() ? std::nullopt : std::optional<std::filesystem::path>(s.toStdString());
  }
  auto soz = std::make_shared<std::promise<QString>>();
  auto gelecek = soz->get_future();
  QMetaObject::invokeMethod(qApp, [soz, f = std::move(f)] { soz->set_value(f()); }, Qt::QueuedConnection);
  const QString s = gelecek.get();
  if (s.isEmpty()) return std::nullopt;
  return std::filesystem::path(s.toStdString());
}

std::optional<std::filesystem::path> QtDiyaloglar::dosya_ac_diyalogu(const DiyalogAyarlari& a) {
  if (const auto betik = betikli_diyalog_dosyasi()) return betikli_diyalog_yaniti(*betik, "ac", a.onerilen_ad);
  return diyalog([a] { return QFileDialog::getOpenFileName(nullptr, QString(), baslangic(a), filtre_metni(a)); });
}
std::optional<std::filesystem::path> QtDiyaloglar::dosya_kaydet_diyalogu(const DiyalogAyarlari& a) {
  if (const auto betik = betikli_diyalog_dosyasi()) return betikli_diyalog_yaniti(*betik, "kaydet", a.onerilen_ad);
  return diyalog([a] { return QFileDialog::getSaveFileName(nullptr, QString(), baslangic(a), filtre_metni(a)); });
}
std::optional<std::filesystem::path> QtDiyaloglar::klasor_sec_diyalogu(const DiyalogAyarlari& a) {
  if (const auto betik = betikli_diyalog_dosyasi()) return betikli_diyalog_yaniti(*betik, "klasor", a.onerilen_ad);
  return diyalog([a] { return QFileDialog::getExistingDirectory(nullptr, QString(), baslangic(a)); });
}

}  // namespace tessaravondel_lib::cerceve::qt
