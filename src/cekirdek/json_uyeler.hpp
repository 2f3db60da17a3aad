#pragma once
// The members of a JSON object: one vector of (name, value) pairs kept sorted by name in byte
// order, at most one member per name. It stands where a std::map would, with the part of its
// interface the value type and our code use, so every object is one allocation instead of one
// node per member, copies and walks are linear, and a lookup is a binary search. The order is the
// one the writers emit, so a reply's text does not depend on the order members were put in.
//
// Unlike a map, a vector moves its members when one is inserted or erased: a reference or an
// iterator to a member is valid only until the next insertion or erasure in the same object.
#include <algorithm>
#include <compare>
#include <concepts>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace tessaravondel_lib {

// The value type passes its own comparator and allocator (for a map of const keys); the members
// are always compared by their names' bytes and held in a plain vector.
template <class K, class V, class... Yok>
class SiraliUyeler {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<K, V>;
  using key_compare = std::less<>;
  using Kap = std::vector<value_type>;
  using size_type = typename Kap::size_type;
  using difference_type = typename Kap::difference_type;
  using reference = value_type&;
  using const_reference = const value_type&;
  using iterator = typename Kap::iterator;
  using const_iterator = typename Kap::const_iterator;
  using reverse_iterator = typename Kap::reverse_iterator;
  using const_reverse_iterator = typename Kap::const_reverse_iterator;

  // A name that can be looked up without making a key: anything seen as a string_view.
  template <class A>
  static constexpr bool ad_gibi_v =
      std::is_convertible_v<const A&, std::string_view> && !std::is_convertible_v<const A&, const_iterator>;

  SiraliUyeler() = default;
  // From pairs in any order; of several members with one name the first is kept, as a map's
  // range insertion does.
  template <std::input_iterator It>
  SiraliUyeler(It ilk, It son) {
    insert(ilk, son);
  }
  SiraliUyeler(std::initializer_list<value_type> uyeler) : SiraliUyeler(uyeler.begin(), uyeler.end()) {}

  // From members in any order, of which the later of two with one name is kept (the rule of
  // JSON text: a later duplicate replaces the earlier one). Already sorted members, the usual
  // case, cost one pass.
  static SiraliUyeler sonuncusu_kalir(Kap uyeler) {
    SiraliUyeler s;
    s.u_ = std::move(uyeler);
    s.sirala_sonuncusu_kalir();
    return s;
  }

  iterator begin() noexcept { return u_.begin(); }
  iterator end() noexcept { return u_.end(); }
  const_iterator begin() const noexcept { return u_.begin(); }
  const_iterator end() const noexcept { return u_.end(); }
  const_iterator cbegin() const noexcept { return u_.cbegin(); }
  const_iterator cend() const noexcept { return u_.cend(); }
  reverse_iterator rbegin() noexcept { return u_.rbegin(); }
  reverse_iterator rend() noexcept { return u_.rend(); }
  const_reverse_iterator rbegin() const noexcept { return u_.rbegin(); }
  const_reverse_iterator rend() const noexcept { return u_.rend(); }

  bool empty() const noexcept { return u_.empty(); }
  size_type size() const noexcept { return u_.size(); }
  size_type max_size() const noexcept { return u_.max_size(); }
  void clear() noexcept { u_.clear(); }
  void reserve(size_type n) { u_.reserve(n); }
  key_compare key_comp() const { return {}; }

  // Lookup by name.
  template <class A>
    requires ad_gibi_v<A>
  iterator find(const A& ad) {
    const auto it = alt_sinir(ad);
    return it != u_.end() && std::string_view(it->first) == std::string_view(ad) ? it : u_.end();
  }
  template <class A>
    requires ad_gibi_v<A>
  const_iterator find(const A& ad) const {
    return const_cast<SiraliUyeler*>(this)->find(ad);
  }
  template <class A>
    requires ad_gibi_v<A>
  size_type count(const A& ad) const {
    return find(ad) != u_.end() ? 1 : 0;
  }
  template <class A>
    requires ad_gibi_v<A>
  bool contains(const A& ad) const {
    return find(ad) != u_.end();
  }
  template <class A>
    requires ad_gibi_v<A>
  iterator lower_bound(const A& ad) {
    return alt_sinir(ad);
  }
  template <class A>
    requires ad_gibi_v<A>
  const_iterator lower_bound(const A& ad) const {
    return const_cast<SiraliUyeler*>(this)->alt_sinir(ad);
  }
  template <class A>
    requires ad_gibi_v<A>
  V& at(const A& ad) {
    const auto it = find(ad);
    if (it == u_.end()) throw std::out_of_range("no member of that name");
    return it->second;
  }
  template <class A>
    requires ad_gibi_v<A>
  const V& at(const A& ad) const {
    return const_cast<SiraliUyeler*>(this)->at(ad);
  }

  // Insertion: the member goes where its name sorts; a member of that name already there is kept
  // (emplace, try_emplace, insert) or given the new value (insert_or_assign, operator[] assigned).
  template <class A, class... D>
    requires ad_gibi_v<A>
  std::pair<iterator, bool> try_emplace(A&& ad, D&&... deger) {
    const auto it = alt_sinir(ad);
    if (it != u_.end() && std::string_view(it->first) == std::string_view(ad)) return {it, false};
    return {u_.emplace(it, std::piecewise_construct, std::forward_as_tuple(std::forward<A>(ad)),
                       std::forward_as_tuple(std::forward<D>(deger)...)),
            true};
  }
  template <class A, class... D>
    requires ad_gibi_v<A>
  std::pair<iterator, bool> emplace(A&& ad, D&&... deger) {
    return try_emplace(std::forward<A>(ad), std::forward<D>(deger)...);
  }
  std::pair<iterator, bool> emplace(value_type&& uye) { return insert(std::move(uye)); }
  std::pair<iterator, bool> emplace(const value_type& uye) { return insert(uye); }
  std::pair<iterator, bool> insert(value_type&& uye) {
    return try_emplace(std::move(uye.first), std::move(uye.second));
  }
  std::pair<iterator, bool> insert(const value_type& uye) { return try_emplace(uye.first, uye.second); }
  // Pairs whose types convert to ours (a map's pairs of a const name, another value type's).
  template <class P>
    requires(!std::same_as<std::remove_cvref_t<P>, value_type> &&
             std::constructible_from<value_type, P &&> && ad_gibi_v<decltype(std::declval<P>().first)>)
  std::pair<iterator, bool> insert(P&& uye) {
    return try_emplace(std::forward<P>(uye).first, std::forward<P>(uye).second);
  }
  template <std::input_iterator It>
  void insert(It ilk, It son) {
    for (; ilk != son; ++ilk) insert(*ilk);
  }
  template <class A, class D>
    requires ad_gibi_v<A>
  std::pair<iterator, bool> insert_or_assign(A&& ad, D&& deger) {
    auto [it, yeni] = try_emplace(std::forward<A>(ad), std::forward<D>(deger));
    if (!yeni) it->second = std::forward<D>(deger);
    return {it, yeni};
  }
  template <class A>
    requires ad_gibi_v<A>
  V& operator[](A&& ad) {
    return try_emplace(std::forward<A>(ad)).first->second;
  }

  // Removal.
  iterator erase(const_iterator yer) { return u_.erase(yer); }
  iterator erase(iterator yer) { return u_.erase(yer); }
  iterator erase(const_iterator ilk, const_iterator son) { return u_.erase(ilk, son); }
  template <class A>
    requires ad_gibi_v<A>
  size_type erase(const A& ad) {
    const auto it = find(ad);
    if (it == u_.end()) return 0;
    u_.erase(it);
    return 1;
  }

  void swap(SiraliUyeler& o) noexcept { u_.swap(o.u_); }
  friend void swap(SiraliUyeler& a, SiraliUyeler& b) noexcept { a.swap(b); }

  friend bool operator==(const SiraliUyeler& a, const SiraliUyeler& b) { return a.u_ == b.u_; }
  // Member by member, name before value: the order a map of the same members has.
  friend auto operator<=>(const SiraliUyeler& a, const SiraliUyeler& b) { return a.u_ <=> b.u_; }

 private:
  template <class A>
  iterator alt_sinir(const A& ad) {
    const std::string_view a(ad);
    // Members are usually added in name order (our own writers' texts, records): then the place
    // is the end, found without a search.
    if (u_.empty() || std::string_view(u_.back().first) < a) return u_.end();
    return std::lower_bound(u_.begin(), u_.end(), a,
                            [](const value_type& u, std::string_view x) { return std::string_view(u.first) < x; });
  }

  void sirala_sonuncusu_kalir() {
    const auto ad_kucuk = [](const value_type& a, const value_type& b) {
      return std::string_view(a.first) < std::string_view(b.first);
    };
    bool sirali = true;
    for (std::size_t i = 1; i < u_.size() && sirali; ++i)
      sirali = std::string_view(u_[i - 1].first) < std::string_view(u_[i].first);
    if (sirali) return;
    // Stable, so that of equal names the later one stays last; then each run of one name keeps
    // its last member.
    std::stable_sort(u_.begin(), u_.end(), ad_kucuk);
    auto yaz = u_.begin();
    for (auto it = u_.begin(); it != u_.end();) {
      auto son = it + 1;
      while (son != u_.end() && std::string_view(son->first) == std::string_view(it->first)) ++son;
      if (yaz != son - 1) *yaz = std::move(*(son - 1));
      ++yaz;
      it = son;
    }
    u_.erase(yaz, u_.end());
  }

  Kap u_;
};

}  // namespace tessaravondel_lib
