/*
 * Holds the one store in use for the whole run, made on first call as the data folder's store;
 * ustaw never leaves it empty.
 */
#include "store/Magazyn.h"

#include "store/folder/MagazynFolderu.h"

namespace magazyn {

namespace {
std::unique_ptr<Magazyn>& wUzyciu() {
    static std::unique_ptr<Magazyn> magazyn = std::make_unique<MagazynFolderu>();
    return magazyn;
}
}  // namespace

Magazyn& biezacy() { return *wUzyciu(); }

void ustaw(std::unique_ptr<Magazyn> magazyn) {
    wUzyciu() = magazyn ? std::move(magazyn) : std::make_unique<MagazynFolderu>();
}

}  // namespace magazyn
