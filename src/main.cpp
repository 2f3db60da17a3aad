// Process entry: everything happens in the library's run function.
#include "cerceve/qt/masaustu.hpp"
#include "cerceve/varliklar.hpp"
#include "uygulama/calistir.hpp"

int main(int argc, char** argv) {
  tessaravondel_lib::cerceve::qt::komut_satirini_kaydet(argc, argv);
  return tessaravondel_lib::uygulamayi_calistir(tessaravondel_lib::cerceve::qt::masaustu_calistir,
                                                tessaravondel_lib::cerceve::gomulu_varliklar());
}
