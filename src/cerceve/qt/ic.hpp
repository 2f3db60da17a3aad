#pragma once
// The Qt classes behind the desktop framework. Only cerceve/qt includes this.
#include <QMainWindow>
#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWebEnginePage>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <string>

namespace tessaravondel_lib::cerceve::qt {

class QtPlatform;

// The object each page sees through QWebChannel as "tsvdl".
class Kopru : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString etiket READ etiket CONSTANT)

 public:
  Kopru(QtPlatform* platform, std::string etiket, QWebEnginePage* sayfa, QObject* ebeveyn);
  QString etiket() const { return QString::fromStdString(etiket_); }
  bool kapatma_dinleniyor() const;

 public slots:
  void invoke(int no, const QString& komut, const QString& argumanJson);
  QString olayYay(const QString& ad, const QString& yukJson, const QString& hedef);
  QString pencereIslem(const QString& islem, const QString& arg);
  QString ac(const QString& adres);
  void cikis(int kod);
  void yenidenBaslat();
  // The updater: both answer later through guncellemeYaniti with the page's own number; the
  // download reports its progress through guncellemeIlerleme under the same number.
  void guncellemeKontrolEt(int no);
  void guncellemeKur(int no, const QString& surum);

 signals:
  void yanit(int no, bool basarili, const QString& govdeJson);
  void olay(const QString& ad, const QString& yukJson);
  void kapatmaIstendi();
  void guncellemeYaniti(int no, bool basarili, const QString& govdeJson);
  void guncellemeIlerleme(int no, const QString& olayJson);

 private:
  // Only our own pages, in windows the program made, may reach the back end.
  bool sayfa_bizim_mi() const;
  bool cerceve_yetkili_mi() const;
  // The updater is the main window's alone, and only when the program registered it.
  std::string guncelleyici_engeli() const;

  QtPlatform* platform_;
  std::string etiket_;
  QPointer<QWebEnginePage> sayfa_;
};

class Sayfa : public QWebEnginePage {
  Q_OBJECT
 public:
  Sayfa(QtPlatform* platform, QWebEngineProfile* profil, QObject* ebeveyn);
  bool tarayici_kisayollari = true;

 protected:
  bool acceptNavigationRequest(const QUrl& adres, NavigationType tur, bool ana_cerceve) override;
  QWebEnginePage* createWindow(WebWindowType tur) override;

 private:
  QtPlatform* platform_;
};

// A page that never shows anything: it takes the first address a page tried to open in a new
// window, hands it to the system browser and goes away.
class DisariAcan : public QWebEnginePage {
  Q_OBJECT
 public:
  DisariAcan(QtPlatform* platform, QWebEngineProfile* profil, QObject* ebeveyn);

 protected:
  bool acceptNavigationRequest(const QUrl& adres, NavigationType tur, bool ana_cerceve) override;

 private:
  QtPlatform* platform_;
};

class VarlikSemasi : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
 public:
  explicit VarlikSemasi(QtPlatform* platform, QObject* ebeveyn);
  void requestStarted(QWebEngineUrlRequestJob* is) override;

 private:
  QtPlatform* platform_;
};

class PencereWidget : public QMainWindow {
  Q_OBJECT
 public:
  PencereWidget(QtPlatform* platform, std::string etiket);
  const std::string& etiket() const { return etiket_; }
  QWebEngineView* gorunum = nullptr;
  Sayfa* sayfa = nullptr;
  Kopru* kopru = nullptr;
  bool yok_ediliyor = false;
  bool dosya_birakma = true;
  bool menusuz = false;  // a window whose menu was removed never gets the application menu again

 protected:
  void closeEvent(QCloseEvent* olay) override;
  bool eventFilter(QObject* nesne, QEvent* olay) override;

 private:
  QtPlatform* platform_;
  std::string etiket_;
};

}  // namespace tessaravondel_lib::cerceve::qt
