export function BandeauMiseAJour() {
  return null;
}
