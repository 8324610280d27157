/*
 * Argument-free entry points through which callers open the change analyses.
 */
#pragma once

namespace kovalt {

void ShowEgonetChange();
void ShowEgonetUndirectedTriadChange();
void ShowTriadChangeWithAttributes();
void ShowBrokerageElasticity();
void ShowHoleChange();

}  // namespace kovalt
