#pragma once
// One job of the synchronous commands' serial order, and the one worker that runs those jobs.
//
// Every synchronous call from a page becomes a job, so a job must not cost a heap allocation:
// SiraliIs keeps its callable in a buffer of its own, and a callable that does not fit is
// refused when it is compiled instead of quietly going to the heap. SiraliKuyruk keeps the
// waiting jobs in a ring of slots that is reused from call to call and only grows.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <new>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace tessaravondel_lib {

class SiraliIs {
 public:
  // Room for the dispatcher's job (the row, the answer channel, the payload, the window label
  // and the application handle) with some to spare.
  static constexpr std::size_t KAPASITE = 192;

  SiraliIs() noexcept = default;

  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, SiraliIs> && std::is_invocable_r_v<void, std::decay_t<F>&>)
  SiraliIs(F&& f)  // NOLINT(google-explicit-constructor): a lambda is handed over as a job
      : SiraliIs(std::in_place_type<std::decay_t<F>>, std::forward<F>(f)) {}

  // Builds the callable in the job's own storage from its constructor's arguments: what it takes
  // from them is moved once, not once into a temporary and again into the job.
  template <class T, class... A>
  explicit SiraliIs(std::in_place_type_t<T>, A&&... a) {
    static_assert(std::is_invocable_r_v<void, T&>);
    static_assert(sizeof(T) <= KAPASITE, "the job's captures do not fit SiraliIs::KAPASITE: enlarge it");
    static_assert(alignof(T) <= alignof(std::max_align_t), "the job's captures need more alignment than SiraliIs has");
    static_assert(std::is_nothrow_move_constructible_v<T>, "a job moves between slots and must not throw doing so");
    ::new (static_cast<void*>(alan_)) T(std::forward<A>(a)...);
    islemler_ = &ISLEMLER<T>;
  }

  SiraliIs(SiraliIs&& o) noexcept { o.tasi(*this); }
  SiraliIs& operator=(SiraliIs&& o) noexcept {
    if (this != &o) {
      sifirla();
      o.tasi(*this);
    }
    return *this;
  }
  SiraliIs(const SiraliIs&) = delete;
  SiraliIs& operator=(const SiraliIs&) = delete;
  ~SiraliIs() { sifirla(); }

  explicit operator bool() const noexcept { return islemler_ != nullptr; }

  // Runs the call; an empty job does nothing.
  void operator()() {
    if (islemler_) islemler_->cagir(alan_);
  }

  // Runs the call and drops it in one step, as a worker does with every job it takes: the
  // captures are destroyed when the call returns or throws, and the job is left empty.
  void calistir_ve_birak() {
    if (const Islemler* i = std::exchange(islemler_, nullptr)) i->calistir_birak(alan_);
  }

  // Drops the call (its captures are destroyed now) and leaves the job empty.
  void sifirla() noexcept {
    if (!islemler_) return;
    const Islemler* i = std::exchange(islemler_, nullptr);
    i->yok_et(alan_);
  }

 private:
  struct Islemler {
    void (*cagir)(void*);
    void (*calistir_birak)(void*);                     // calls, then destroys, also on a throw
    void (*tasi)(void* kaynak, void* hedef) noexcept;  // move-constructs hedef, destroys kaynak
    void (*yok_et)(void*) noexcept;
  };

  template <class T>
  static constexpr Islemler ISLEMLER{
      [](void* p) { (*static_cast<T*>(p))(); },
      [](void* p) {
        struct Birak {
          T* t;
          ~Birak() { t->~T(); }
        } b{static_cast<T*>(p)};
        (*b.t)();
      },
      [](void* kaynak, void* hedef) noexcept {
        T* k = static_cast<T*>(kaynak);
        ::new (hedef) T(std::move(*k));
        k->~T();
      },
      [](void* p) noexcept { static_cast<T*>(p)->~T(); },
  };

  void tasi(SiraliIs& hedef) noexcept {
    if (!islemler_) return;
    islemler_->tasi(alan_, hedef.alan_);
    hedef.islemler_ = std::exchange(islemler_, nullptr);
  }

  alignas(std::max_align_t) unsigned char alan_[KAPASITE];
  const Islemler* islemler_ = nullptr;
};

// One worker thread that runs jobs one at a time in the order they were given. The thread is
// started by the first job and stays; an exception that escapes a job is swallowed (a job owns
// its failure reporting). Destruction runs what is still queued, then joins.
class SiraliKuyruk {
 public:
  SiraliKuyruk() = default;
  ~SiraliKuyruk();
  SiraliKuyruk(const SiraliKuyruk&) = delete;
  SiraliKuyruk& operator=(const SiraliKuyruk&) = delete;

  // Throws std::system_error when the worker thread cannot be started; the job is then dropped.
  void gonder(SiraliIs&& is);

 private:
  void calis();
  void ekle(SiraliIs&& is);  // under kilit_

  std::mutex kilit_;
  std::condition_variable kosul_;
  // The ring: adet_ waiting jobs from slot bas_ on, wrapping at the end.
  std::vector<SiraliIs> yuvalar_;
  std::size_t bas_ = 0;
  std::size_t adet_ = 0;
  bool bitiyor_ = false;
  std::thread isci_;
};

}  // namespace tessaravondel_lib
