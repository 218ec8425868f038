/** A screen's status line: drawn only while there is a message; `ton` picks its colour. */
export function LigneStatut({
  message,
  ton,
  role = 'status',
}: {
  message: string;
  ton: 'succes' | 'erreur' | 'avertissement' | 'neutre';
  role?: 'status' | 'alert';
}) {
  if (message === '') return null;
  return (
    <p role={role} className={`statusLine ${ton}`}>
      {message}
    </p>
  );
}
