// The question the main window asks when its page died again right after being reloaded: its
// texts follow the language, and each button does its own thing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <memory>

#include "cekirdek/mesajlar.hpp"
#include "cerceve/qt/ic.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;

QPushButton* dugme(QMessageBox& kutu, std::string_view metin) {
  for (QAbstractButton* d : kutu.buttons())
    if (d->text().toStdString() == metin) return qobject_cast<QPushButton*>(d);
  return nullptr;
}

TEST(QtKatmani, CokmeSorusuCikarYaDaYenidenYukler) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::unique_ptr<QApplication> uygulama;
  static int argc = 1;
  static char ad[] = "tessaravondel";
  static char* argv[] = {ad, nullptr};
  if (!qApp) uygulama = std::make_unique<QApplication>(argc, argv);

  struct Durum {
    bool turkce;
    const char* basilan;  // the key of the button pressed
    int cik, yukle;
  };
  for (const Durum d : {Durum{false, "pencere.cik", 1, 0}, Durum{false, "pencere.yeniden-yukle", 0, 1},
                        Durum{true, "pencere.cik", 1, 0}, Durum{true, "pencere.yeniden-yukle", 0, 1}}) {
    SCOPED_TRACE(std::string(d.basilan) + (d.turkce ? " tr" : " en"));
    DIL_TURKCE = d.turkce;
    int cik = 0, yukle = 0;
    QPointer<QMessageBox> kutu = cerceve::qt::cokme_sorusu_yap(nullptr, [&] { ++cik; }, [&] { ++yukle; });
    ASSERT_TRUE(kutu);
    EXPECT_EQ(kutu->windowTitle().toStdString(), ceviri("pencere.sayfa-coktu", d.turkce));
    EXPECT_EQ(kutu->text().toStdString(), ceviri("pencere.sayfa-yine-coktu", d.turkce));
    ASSERT_EQ(kutu->buttons().size(), 2);
    QPushButton* cik_d = dugme(*kutu, ceviri("pencere.cik", d.turkce));
    QPushButton* yukle_d = dugme(*kutu, ceviri("pencere.yeniden-yukle", d.turkce));
    ASSERT_TRUE(cik_d && yukle_d);
    EXPECT_EQ(kutu->defaultButton(), cik_d);
    EXPECT_EQ(kutu->escapeButton(), yukle_d);
    kutu->open();
    (std::string_view(d.basilan) == "pencere.cik" ? cik_d : yukle_d)->click();
    EXPECT_EQ(cik, d.cik);
    EXPECT_EQ(yukle, d.yukle);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(kutu) << "the question goes once answered";
    delete kutu.data();
  }
  DIL_TURKCE = false;
}

}  // namespace
}  // namespace tessaravondel_test
