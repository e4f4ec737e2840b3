#pragma once
// The bus map for screen readers: the map is one painted widget, so each of its cells is given
// to assistive technology as a child of its own, named as its tooltip names it.

namespace zel {

// Makes every BusMapWidget offer its cells; once per application, more calls do nothing.
void InstallBusMapAccessibility();

} // namespace zel
